// The files a program removes when a signal ends it before it could remove them itself (the named
// temporary of a save that is being written). The program makes one list, hands it to the
// interrupt watcher and to the save; nothing of it is process-wide.
#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace qb::platform {

class FilesLeftBehind {
 public:
  // The file is removed if the process is ended by the interrupt watcher's deadline.
  void Add(const std::string& path);
  // The file is the program's own business again (renamed or removed).
  void Forget(const std::string& path);
  // Removes every file still listed; called once, just before the process ends abruptly.
  void RemoveAll() noexcept;

 private:
  std::mutex lock_;
  std::vector<std::string> paths_;
};

}  // namespace qb::platform

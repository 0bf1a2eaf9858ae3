// The files beside a collection file, found whatever their letter case.
//
// Names are built in the letter case the store uses ("D7.DAT", "I7.bmp"); a copy from another
// system may hold "d7.dat" or "i7.BMP". The exact name wins; otherwise the folder is indexed
// once by upper-cased name, so a collection of many clips does not list its folder per clip.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/byte_stream.h"
#include "platform/file_ref.h"

namespace qb {

class LogReporter;
namespace platform {
class DirHandle;
struct DirRoot;
}  // namespace platform

class SidecarFiles {
 public:
  // root: files whose real place lies outside it are not found (a link out of the store); each
  // such file is reported to log, when given.
  explicit SidecarFiles(std::string directory, std::string root = {}, LogReporter* log = nullptr)
      : directory_(std::move(directory)), root_(std::move(root)), log_(log) {}
  // The files of the directory the walk holds open, looked up and opened through its handle; a
  // link among them is followed only where it leads into root (when given).
  SidecarFiles(std::string directory, const platform::DirHandle& handle, const platform::DirRoot* root,
               LogReporter* log)
      : directory_(std::move(directory)), log_(log), handle_(&handle), dirRoot_(root) {}

  const std::string& Directory() const { return directory_; }
  // The full path as named (for messages).
  std::string PathOf(const std::string& name) const { return directory_ + name; }
  // The path of the existing regular file of that name, or none.
  std::optional<std::string> Find(const std::string& name);
  // How to open a path that Find gave.
  platform::FileRef RefOf(const std::string& foundPath) const;
  // A clip data file that Find gave, opened for reading; raises FileError or InOutError (see
  // platform::FileStream).
  std::unique_ptr<ByteStream> OpenStream(const std::string& foundPath) const;

  // True the first time it is asked of a path Find gave: a file that several items load counts
  // once among the store's bytes read.
  bool FirstCounted(const std::string& foundPath) { return counted_.insert(foundPath).second; }

  using StreamOpener = std::function<std::unique_ptr<ByteStream>(const platform::FileRef& file)>;
  // Opens the clip data files through another opener; a test puts its own in between to make
  // their reads fail or end early.
  void OpenStreamsWith(StreamOpener opener) { openStream_ = std::move(opener); }

 private:
  std::optional<std::string> Checked(std::string path) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> FileNames() const;

  std::string directory_;
  std::string root_;
  LogReporter* log_;
  const platform::DirHandle* handle_ = nullptr;
  const platform::DirRoot* dirRoot_ = nullptr;
  bool indexed_ = false;
  std::map<std::string, std::vector<std::string>> byUpperName_;  // names sorted by their bytes
  StreamOpener openStream_;                                      // none: the platform's file stream
  std::set<std::string> counted_;
};

// ASCII upper case: the letter-case folding of file names.
std::string AsciiUpper(std::string s);

}  // namespace qb

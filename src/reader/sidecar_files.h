// The files beside a collection file, as the store's plan lists them, found whatever their
// letter case.
//
// Names are built in the letter case the store uses ("D7.DAT", "I7.bmp"); a copy from another
// system may hold "d7.dat" or "i7.BMP". The exact name wins, else the first by its bytes of those
// that differ from it only in letter case. The files are opened through the handle of the folder
// the walk holds open.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/byte_stream.h"
#include "platform/file_ref.h"
#include "reader/image_read_ahead.h"

namespace qb {

class LogReporter;
struct PlannedFolder;
namespace platform {
class DirHandle;
struct DirRoot;
}  // namespace platform

class SidecarFiles {
 public:
  // directory: the folder's path (for messages), with its separator; a file that leads out of
  // root (when given) is not found, and each such file is reported to log, when given.
  SidecarFiles(std::string directory, const platform::DirHandle& handle,
               const PlannedFolder& folder, const platform::DirRoot* root, LogReporter* log)
      : directory_(std::move(directory)),
        log_(log),
        handle_(handle),
        folder_(folder),
        root_(root) {}

  const std::string& Directory() const { return directory_; }
  // The full path as named (for messages).
  std::string PathOf(const std::string& name) const { return directory_ + name; }
  // The path of the existing file of that name (no directory), or none.
  std::optional<std::string> Find(const std::string& name) const;
  // The path of the planned file of that name (no directory) that stays in the data directory,
  // or none; unlike Find, it looks at nothing else and reports nothing.
  std::optional<std::string> Planned(const std::string& name) const;
  // Whether a file of that name (no directory) is there now.
  bool Exists(const std::string& name) const;
  // How to open a path that Find gave.
  platform::FileRef RefOf(const std::string& foundPath) const;
  // A clip data file that Find gave, opened for reading; raises FileError or InOutError (see
  // platform::FileStream).
  std::unique_ptr<ByteStream> OpenStream(const std::string& foundPath) const;

  // True the first time it is asked of a path Find gave: a file that several items load counts
  // once among the store's bytes read.
  bool FirstCounted(const std::string& foundPath) { return counted_.insert(foundPath).second; }

  // The next bitmap file, read while the one before it is encoded.
  ImageReadAhead& ReadAhead() { return readAhead_; }

  using StreamOpener = std::function<std::unique_ptr<ByteStream>(const platform::FileRef& file)>;
  // Opens the clip data files through another opener; a test puts its own in between to make
  // their reads fail or end early.
  void OpenStreamsWith(StreamOpener opener) { openStream_ = std::move(opener); }

 private:
  std::optional<std::string> Inside(const std::string& name, bool leadsOut) const;

  std::string directory_;
  LogReporter* log_;
  const platform::DirHandle& handle_;
  const PlannedFolder& folder_;
  const platform::DirRoot* root_;
  StreamOpener openStream_;  // none: the platform's file stream
  std::set<std::string> counted_;
  ImageReadAhead readAhead_;  // last: a read under way ends before the rest goes
};

// ASCII upper case: the letter-case folding of file names.
std::string AsciiUpper(std::string s);

}  // namespace qb

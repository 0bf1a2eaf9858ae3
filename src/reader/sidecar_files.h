// The files beside a collection file, found whatever their letter case.
//
// Names are built in the letter case the store uses ("D7.DAT", "I7.bmp"); a copy from another
// system may hold "d7.dat" or "i7.BMP". The exact name wins; otherwise the folder is indexed
// once by upper-cased name, so a collection of many clips does not list its folder per clip.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class LogReporter;

class SidecarFiles {
 public:
  // root: files whose real place lies outside it are not found (a link out of the store); each
  // such file is reported to log, when given.
  explicit SidecarFiles(std::string directory, std::string root = {}, LogReporter* log = nullptr)
      : directory_(std::move(directory)), root_(std::move(root)), log_(log) {}

  const std::string& Directory() const { return directory_; }
  // The full path as named (for messages).
  std::string PathOf(const std::string& name) const { return directory_ + name; }
  // The path of the existing regular file of that name, or none.
  std::optional<std::string> Find(const std::string& name);

 private:
  std::optional<std::string> Checked(std::string path) const;

  std::string directory_;
  std::string root_;
  LogReporter* log_;
  bool indexed_ = false;
  std::map<std::string, std::vector<std::string>> byUpperName_;  // names sorted by their bytes
};

// ASCII upper case: the letter-case folding of file names.
std::string AsciiUpper(std::string s);

}  // namespace qb

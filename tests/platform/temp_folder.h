// A fresh folder for one test, removed with everything in it at the end.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/fs.h"

namespace qb::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("qb5to7-test-" + std::to_string(rd()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder in the system's own spelling, without a trailing separator.
  std::string Path() const { return path_.string(); }
  // A name inside the folder.
  std::string operator/(const std::string& name) const {
    return Path() + platform::kPathSeparator + name;
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(*this / name, std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qb::testing

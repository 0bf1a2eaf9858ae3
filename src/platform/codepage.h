// Text of the version-5 files is in an 8-bit ANSI code page; the export and the screen want UTF-8.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace qb::platform {

class AnsiCodePage {
 public:
  // Raises std::invalid_argument when the code page is unknown. An empty name picks the default
  // (WINDOWS-1252 here; the system's ANSI code page on Windows).
  explicit AnsiCodePage(const std::string& name = {});
  ~AnsiCodePage();
  AnsiCodePage(const AnsiCodePage&) = delete;
  AnsiCodePage& operator=(const AnsiCodePage&) = delete;

  const std::string& Name() const { return name_; }
  std::string ToUtf8(std::string_view ansi) const;

 private:
  struct Impl;
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

// A path as the system's ANSI texts hold it (the import log's file is one). On Windows the path,
// UTF-8 inside the program, goes into the system's ANSI code page, and a character that page lacks
// becomes "?" (no best-fit letters); elsewhere a path is bytes and stays as it is.
std::string PathToAnsi(const std::string& path);

}  // namespace qb::platform

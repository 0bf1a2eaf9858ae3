/*
 * Turns typed text, dropped paths or the program's arguments into a directory path; only the
 * dropped paths are checked against the file system.
 */
#include "window/path_input.h"

#include "platform/fs.h"

namespace qb::window {

std::string CleanTypedPath(const std::string& text) {
  std::string path;
  path.reserve(text.size());
  for (const char c : text) {
    if (c != '\r' && c != '\n') path += c;
  }
  // The line breaks are gone by now, so a closing quote before one still counts as last. A lone
  // quote stays, as it would be both ends.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  return path;
}

std::optional<std::string> DroppedFolder(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (path.empty() || !platform::DirectoryExists(path)) continue;
    return platform::EndsWithSeparator(path) ? path : path + platform::kPathSeparator;
  }
  return std::nullopt;
}

std::string FolderArgument(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return {};
  if (arguments[1] == "--") return arguments.size() > 2 ? arguments[2] : std::string();
  return arguments[1];
}

}  // namespace qb::window

/*
 * Splits a path in two at its last separator, of either kind: "a/b.txt" gives the folder "a" and
 * the name "b.txt".
 */
#include "platform/fs.h"

namespace qb::platform {

namespace {
std::size_t LastSeparator(const std::string& path) {
  const std::size_t a = path.find_last_of(kPathSeparator);
  const std::size_t b = path.find_last_of('/');
  if (a == std::string::npos) return b;
  if (b == std::string::npos) return a;
  return a > b ? a : b;
}
}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t i = LastSeparator(path);
  if (i == std::string::npos) return {};
  if (i == 0) return path.substr(0, 1);  // the root folder keeps its one separator
  return path.substr(0, i);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t i = LastSeparator(path);
  // A path without a separator is all name, and one that ends in a separator has an empty name.
  return i == std::string::npos ? path : path.substr(i + 1);
}

}  // namespace qb::platform

#include <filesystem>

#include "platform/fs.h"

namespace qb::platform {

namespace {
// Paths are UTF-8 texts; the library's own conversion from char follows the C library's locale.
std::filesystem::path FromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string ToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::size_t LastSeparator(const std::string& path) {
  const std::size_t a = path.find_last_of(kPathSeparator);
  const std::size_t b = path.find_last_of('/');
  if (a == std::string::npos) return b;
  if (b == std::string::npos) return a;
  return a > b ? a : b;
}
}  // namespace

bool IsInside(const std::string& path, const std::string& canonicalFolder) {
  std::string c = CanonicalPath(path);
  if (c.empty()) return false;
  if (!EndsWithSeparator(c)) c += kPathSeparator;  // so "/data/store2" is not inside "/data/store/"
  return c.compare(0, canonicalFolder.size(), canonicalFolder) == 0;
}

std::string RealPathForWriting(const std::string& path) {
  // A link is followed even when its target does not exist yet: writing through it would create
  // the target. The number of steps is bounded, as the system bounds it.
  std::filesystem::path p = FromUtf8(path);
  for (int step = 0; step < 40; ++step) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)) || ec) break;
    const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  const std::string resolved = ToUtf8(p);
  if (std::string whole = CanonicalPath(resolved); !whole.empty()) return whole;
  const std::string folder = FolderOf(resolved);
  std::string real = CanonicalPath(folder.empty() ? std::string(".") : folder);
  if (real.empty()) return {};
  if (!EndsWithSeparator(real)) real += kPathSeparator;
  return real + FileNameOf(resolved);
}

std::string FolderOf(const std::string& path) {
  const std::size_t i = LastSeparator(path);
  if (i == std::string::npos) return {};
  if (i == 0) return path.substr(0, 1);  // the root folder keeps its one separator
  return path.substr(0, i);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t i = LastSeparator(path);
  return i == std::string::npos ? path : path.substr(i + 1);
}

}  // namespace qb::platform

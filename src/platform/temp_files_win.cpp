#include <windows.h>

#include <cerrno>

#include "platform/temp_files.h"
#include "platform/win_text.h"

namespace qb::platform {

// The system has no unnamed files; a named temporary is held by its open handle, which shares no
// deletion, so only one that no program has open can be removed.
std::FILE* CreateUnnamedForWriting(const std::string& folder) {
  (void)folder;
  errno = EOPNOTSUPP;
  return nullptr;
}

bool NameUnnamedFile(std::FILE* file, const std::string& path) {
  (void)file;
  (void)path;
  errno = EOPNOTSUPP;
  return false;
}

bool RemoveIfAbandoned(const std::string& path) {
  const std::wstring systemPath = SystemPath(path);
  const DWORD attrs = GetFileAttributesW(systemPath.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  return DeleteFileW(systemPath.c_str()) != 0;
}

int KeepLockPastClose(std::FILE* file) {
  (void)file;
  return -1;
}

void ReleaseKeptLock(int kept) { (void)kept; }

}  // namespace qb::platform

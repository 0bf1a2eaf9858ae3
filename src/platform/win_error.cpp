/*
 * Translates the calling thread's last Windows error into the nearest errno value, several codes
 * sharing one value and a code not listed becoming EIO.
 */
#include "platform/win_error.h"

#include <windows.h>

#include <cerrno>

namespace qb::platform {

int SetErrnoFromLastError() {
  int e = EIO;
  // Must run directly after the failed call, as another system call on the thread may replace the
  // code. ERROR_SHARING_VIOLATION, for example, gives EACCES.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      e = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      e = EACCES;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      e = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      e = ENOSPC;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      e = ENOMEM;
      break;
    case ERROR_DIRECTORY:
      e = ENOTDIR;
      break;
    case ERROR_NOT_SAME_DEVICE:
      e = EXDEV;
      break;
    default:
      break;
  }
  errno = e;
  return e;
}

}  // namespace qb::platform

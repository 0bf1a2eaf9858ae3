#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/fs.h"
#include "platform/fs_win.h"
#include "platform/win_error.h"
#include "platform/win_text.h"

// windows.h names a function of its own ReplaceFile.
#undef ReplaceFile

namespace qb::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string WithSeparator(std::string dir) {
  if (!dir.empty() && !EndsWithSeparator(dir)) dir += kPathSeparator;
  return dir;
}

std::wstring WithSeparator(std::wstring dir) {
  if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
  return dir;
}

// A handle for looking at what the path names (a folder too), links followed.
HANDLE OpenToLookAt(const std::wstring& systemPath) {
  return CreateFileW(systemPath.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string out;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) out = FromSystemPath(path);
  CoTaskMemFree(path);
  return out;
}

std::FILE* Refuse(int error, const char* reason, std::string* whyNot) {
  if (whyNot != nullptr) *whyNot = reason != nullptr ? reason : std::strerror(error);
  errno = error;
  return nullptr;
}

}  // namespace

std::optional<unsigned long> AttributesAt(const std::wstring& systemPath) {
  if (systemPath.empty()) return std::nullopt;
  const DWORD attrs = GetFileAttributesW(systemPath.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if ((attrs & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return attrs;
  HANDLE h = OpenToLookAt(systemPath);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;  // a link whose target is gone
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return info.dwFileAttributes;
}

std::FILE* OpenForReadingAt(const std::wstring& systemPath, std::string* whyNot) {
  if (const auto attrs = AttributesAt(systemPath);
      attrs && (*attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Refuse(EISDIR, nullptr, whyNot);
  }
  std::FILE* f = _wfopen(systemPath.c_str(), L"rb");
  if (f == nullptr) return Refuse(errno, nullptr, whyNot);
  // A pipe, a console or a device opens as a handle too; only a file on a disk is read.
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK) {
    std::fclose(f);
    return Refuse(EINVAL, kNotRegularFile, whyNot);
  }
  return f;
}

bool ListAt(const std::wstring& folderWithSeparator, std::vector<DirEntry>& entries) {
  const std::wstring pattern = folderWithSeparator + L"*";
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::wstring_view wide = data.cFileName;
    if (wide == L"." || wide == L"..") continue;
    DirEntry entry{Narrow(wide), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      const auto target = AttributesAt(LongForm(folderWithSeparator + data.cFileName));
      entry.isDirectory = target && (*target & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    entries.push_back(std::move(entry));
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return true;
}

std::optional<DirIdentity> IdentityAt(const std::wstring& systemPath) {
  // A directory opens only with the backup-semantics flag; the link is followed to its target.
  HANDLE h = OpenToLookAt(systemPath);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return DirIdentity{info.dwVolumeSerialNumber,
                     static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

std::string FinalPathOf(void* handle) {
  // The answer may be longer than the short limit at any depth; a system that will not say how
  // long (it fails with ERROR_MORE_DATA) is asked again with more room.
  std::wstring buf(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    const DWORD n = GetFinalPathNameByHandleW(static_cast<HANDLE>(handle), buf.data(),
                                              static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
    if (n == 0 && GetLastError() != ERROR_MORE_DATA) return {};
    if (n != 0 && n < buf.size()) {
      buf.resize(n);
      // The answer is in the long form: \\?\C:\... or \\?\UNC\server\share\...
      return FromSystemPath(buf);
    }
    buf.assign(n > buf.size() ? n + 1 : buf.size() * 2, L'\0');
  }
  return {};
}

std::string CanonicalPathAt(const std::wstring& systemPath) {
  // The system resolves the links and names the file as its volume holds it.
  HANDLE h = OpenToLookAt(systemPath);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string path = FinalPathOf(h);
  CloseHandle(h);
  return path;
}

std::FILE* OpenForReading(const std::string& path, std::string* whyNot) {
  return OpenForReadingAt(SystemPath(path), whyNot);
}

std::FILE* OpenForAppending(const std::string& path, std::string* whyNot) {
  return OpenForAppendingAt(SystemPath(path), whyNot);
}

std::FILE* OpenForAppendingAt(const std::wstring& systemPath, std::string* whyNot) {
  if (const auto attrs = AttributesAt(systemPath);
      attrs && (*attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Refuse(EISDIR, nullptr, whyNot);
  }
  std::FILE* f = _wfopen(systemPath.c_str(), L"ab");
  if (f == nullptr) return Refuse(errno, nullptr, whyNot);
  // A pipe, a console or a device opens as a handle too; only a file on a disk is written.
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK) {
    std::fclose(f);
    return Refuse(EINVAL, kNotRegularFile, whyNot);
  }
  return f;
}

std::int64_t OpenFileSize(std::FILE* file) {
  LARGE_INTEGER size{};
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size)) return 0;
  return size.QuadPart;
}

bool SeekForward(std::FILE* file, std::int64_t count) {
  return _fseeki64(file, count, SEEK_CUR) == 0;
}

bool SeekTo(std::FILE* file, std::int64_t offset) { return _fseeki64(file, offset, SEEK_SET) == 0; }

std::vector<DirEntry> ListDirectory(const std::string& dir) {
  std::vector<DirEntry> out;
  if (dir.empty()) return out;
  if (!ListAt(WithSeparator(SystemPath(dir)), out)) out.clear();
  return out;
}

bool FileExists(const std::string& path) {
  const auto attrs = AttributesAt(SystemPath(path));
  return attrs && (*attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

PathKind KindOf(const std::string& path) {
  const std::wstring systemPath = SystemPath(path);
  const auto attrs = AttributesAt(systemPath);
  if (!attrs) return PathKind::Missing;
  if ((*attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Directory;
  // A device name ("NUL", "COM1") or a pipe shows attributes too; only a file on a disk counts.
  HANDLE h = CreateFileW(systemPath.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return PathKind::RegularFile;  // held by another program
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? PathKind::RegularFile : PathKind::Other;
}

bool DirectoryExists(const std::string& path) {
  const auto attrs = AttributesAt(SystemPath(path));
  return attrs && (*attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<DirIdentity> IdentityOf(const std::string& dir) {
  return IdentityAt(SystemPath(dir));
}

std::string ExecutableDir() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return ".\\";
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);  // the name was cut; try a larger buffer
  }
  const std::string path = FromSystemPath(buf);
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

bool IsWritableDir(const std::string& dir) {
  // The access rights of a folder are best learned by trying: create a file and let it go.
  const std::string base =
      WithSeparator(dir) + "qb5to7-probe-" + std::to_string(GetCurrentProcessId()) + "-";
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    const std::string probe =
        base + std::to_string(GetTickCount64()) + "-" + std::to_string(attempt) + ".tmp";
    HANDLE h = CreateFileW(SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

std::string DocumentsDir() { return KnownFolder(FOLDERID_Documents); }

std::string UserStateDir() {
  std::wstring buf(MAX_PATH, L'\0');
  DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf.data(), static_cast<DWORD>(buf.size()));
  if (n >= buf.size()) {
    buf.assign(n, L'\0');
    n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf.data(), static_cast<DWORD>(buf.size()));
  }
  std::string base = n > 0 && n < buf.size() ? FromSystemPath(std::wstring_view(buf.data(), n))
                                             : KnownFolder(FOLDERID_LocalAppData);
  if (base.empty()) {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD t = GetTempPathW(MAX_PATH + 1, temp);
    base = t > 0 && t <= MAX_PATH ? FromSystemPath(std::wstring_view(temp, t)) : std::string(".");
  }
  return WithSeparator(base) + "qb5to7\\";
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  // Each prefix that ends before a separator is made in turn; a drive ("C:") and the server and
  // share of a network path ("\\server\share") are there or not and cannot be made.
  const bool network = dir.starts_with("\\\\") || dir.starts_with("//");
  int separators = 0;
  for (std::size_t i = 0; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '\\' && dir[i] != '/') continue;
    ++separators;
    const std::string prefix = dir.substr(0, i);
    if (prefix.empty() || prefix.back() == ':' || prefix.back() == '\\' || prefix.back() == '/')
      continue;
    if (network && separators <= 4) continue;
    if (!CreateDirectoryW(SystemPath(prefix).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS && !DirectoryExists(prefix)) {
      SetErrnoFromLastError();
      return false;
    }
  }
  return DirectoryExists(dir);
}

std::int64_t WriteUnbuffered(std::FILE* file, const char* data, std::size_t size) {
  if (std::fflush(file) != 0) return -1;
  constexpr std::size_t kMost = std::size_t{1} << 30;  // _write takes an unsigned int
  const int n = _write(_fileno(file), data, static_cast<unsigned int>(size < kMost ? size : kMost));
  return n < 0 ? -1 : static_cast<std::int64_t>(n);
}

// Windows starts writing dirty pages by itself; FlushFileBuffers, which also writes the file's
// metadata, is left to the commit.
bool SyncFileData(std::FILE* file) { return std::fflush(file) == 0; }

bool SyncFile(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
    SetErrnoFromLastError();
    return false;
  }
  return true;
}

bool TruncateFile(std::FILE* file, std::int64_t size) {
  if (std::fflush(file) != 0) return false;
  const errno_t failed = _chsize_s(_fileno(file), size);
  if (failed != 0) {
    errno = failed;
    return false;
  }
  return _fseeki64(file, size, SEEK_SET) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}

void RemoveFileQuietly(const std::string& path) { DeleteFileW(SystemPath(path).c_str()); }

std::string CanonicalPath(const std::string& path) { return CanonicalPathAt(SystemPath(path)); }

}  // namespace qb::platform

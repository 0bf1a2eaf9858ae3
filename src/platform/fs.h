// File-system services: the one place that knows how the operating system names and opens files.
// Paths are UTF-8 texts here (on Windows they are turned into the system's wide form inside).
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qb::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == kPathSeparator || path.back() == '/');
}

// A regular file opened for binary reading, or null with errno set and, where asked for, the
// reason in words. Only regular files are opened (links followed): a FIFO, device, socket or folder
// is refused ("Not a regular file", "Is a directory"), and the open itself never waits.
inline constexpr const char* kNotRegularFile = "Not a regular file";
std::FILE* OpenForReading(const std::string& path, std::string* whyNot = nullptr);
std::int64_t OpenFileSize(std::FILE* file);
bool SeekForward(std::FILE* file, std::int64_t count);
bool SeekTo(std::FILE* file, std::int64_t offset);  // from the start of the file
// A regular file opened for binary appending (created when missing), or null with errno set and,
// when given, whyNot the reason (kNotRegularFile for a FIFO, device or socket). The open never
// waits for a FIFO's reader.
std::FILE* OpenForAppending(const std::string& path, std::string* whyNot = nullptr);

struct DirEntry {
  std::string name;
  bool isDirectory = false;
};

// The entries of a directory ("." and ".." left out), in the order the system yields them;
// empty when the directory cannot be read.
std::vector<DirEntry> ListDirectory(const std::string& dir);

// A regular file (a directory does not count), following links.
bool FileExists(const std::string& path);

// What a path names, links followed; a path that cannot be looked at counts as missing.
enum class PathKind { Missing, RegularFile, Directory, Other };
PathKind KindOf(const std::string& path);
bool DirectoryExists(const std::string& path);

// Identity of a directory, to notice a link that leads back into its own path.
struct DirIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const DirIdentity&) const = default;
};
std::optional<DirIdentity> IdentityOf(const std::string& dir);

// Whether the program keeps its own files (the import log) beside itself where it may write there:
// on Windows a program is often unpacked into a folder of its own; elsewhere a program's folder
// is a shared one (/usr/bin, ~/.local/bin) and is never written.
#ifdef _WIN32
inline constexpr bool kFilesBesideProgram = true;
#else
inline constexpr bool kFilesBesideProgram = false;
#endif

// Whether the program is built for Windows, whose users are told of its folders, paths and exit
// statuses in Windows' own terms.
#ifdef _WIN32
inline constexpr bool kWindowsSystem = true;
#else
inline constexpr bool kWindowsSystem = false;
#endif

// The folder of the running executable, with its trailing separator.
std::string ExecutableDir();
// Whether a file can be created in the folder.
bool IsWritableDir(const std::string& dir);
// The user's Documents folder without trailing separator; empty when it cannot be had.
std::string DocumentsDir();
// The folder for the program's state (the import log when the executable's folder is not writable).
std::string UserStateDir();
// Creates the folder and its parents; false on failure.
bool MakeDirectories(const std::string& dir);

// Writing the export file: a temporary file beside the target (made in its folder, see
// OutputFolder), renamed over it when complete.
bool SyncFile(std::FILE* file);  // flush to the device
// Flushes what the stream holds, cuts the file to its first `size` bytes and goes on writing
// there; false with errno set.
bool TruncateFile(std::FILE* file, std::int64_t size);
// Writes to the file's descriptor itself, after what its buffer holds: no copy through the buffer
// for large writes. Returns the bytes taken (fewer than size after a short write), -1 with errno
// set on an error. On Linux at most 1 MiB is taken per call.
std::int64_t WriteUnbuffered(std::FILE* file, const char* data, std::size_t size);
// Flushes the file's data written so far to the device (what the commit's SyncFile still does
// for the rest, names and sizes), while another thread may go on writing; false with errno set.
// Where the system writes dirty pages early by itself it only empties the stream's buffer.
bool SyncFileData(std::FILE* file);
bool ReplaceFile(const std::string& from, const std::string& to);
void RemoveFileQuietly(const std::string& path);

// The path with every link and "." or ".." resolved, or "" when it does not exist.
std::string CanonicalPath(const std::string& path);

// The folder part of a path without its trailing separator ("" when there is none).
std::string FolderOf(const std::string& path);
// The file name part of a path (what follows the last separator).
std::string FileNameOf(const std::string& path);

}  // namespace qb::platform

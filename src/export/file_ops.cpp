/*
 * Each operation passes its arguments straight to the folder, the platform layer or the C library
 * and returns the outcome unchanged, leaving retries and error messages to the caller. No state is
 * kept between calls, so one object can serve several files.
 */
#include "export/file_ops.h"

#include "platform/fs.h"

namespace qb {

std::FILE* FileOps::CreateUnnamed(const platform::OutputFolder& folder) {
  return folder.CreateUnnamed();
}
std::FILE* FileOps::Create(const platform::OutputFolder& folder, const std::string& name) {
  return folder.Create(name);
}
// Chunks of megabytes go to the system as they are, not copied through the stream's buffer.
std::int64_t FileOps::Write(std::FILE* file, const char* data, std::size_t size) {
  // Bypassing the stream's buffer means a short count is possible, and the caller has to offer the
  // rest again.
  return platform::WriteUnbuffered(file, data, size);
}
bool FileOps::Truncate(std::FILE* file, std::int64_t size) {
  return platform::TruncateFile(file, size);
}
bool FileOps::SyncSoFar(std::FILE* file) { return platform::SyncFileData(file); }
bool FileOps::Sync(std::FILE* file) { return platform::SyncFile(file); }
bool FileOps::Name(const platform::OutputFolder& folder, std::FILE* file, const std::string& name) {
  return folder.Name(file, name);
}
// fclose ends the stream even when it reports failure, so the pointer must not be used or closed
// again.
bool FileOps::Close(std::FILE* file) { return std::fclose(file) == 0; }
bool FileOps::List(const platform::OutputFolder& folder, std::vector<platform::DirEntry>& entries) {
  return folder.List(entries);
}
std::optional<platform::EntryInfo> FileOps::Look(const platform::OutputFolder& folder,
                                                 const std::string& name) {
  return folder.Look(name);
}
bool FileOps::StillAtItsPath(const platform::OutputFolder& folder) {
  return folder.StillAtItsPath();
}
bool FileOps::Replace(const platform::OutputFolder& folder, const std::string& from,
                      const std::string& to) {
  return folder.Replace(from, to);
}
void FileOps::Remove(const platform::OutputFolder& folder, const std::string& name) {
  folder.Remove(name);
}
bool FileOps::RemoveIfAbandoned(const platform::OutputFolder& folder, const std::string& name) {
  return folder.RemoveIfAbandoned(name);
}

FileOps& SystemFileOps() {
  // Made on the first call and kept until the program ends, so a sink holding this reference does
  // not outlive it during the run.
  static FileOps ops;
  return ops;
}

}  // namespace qb

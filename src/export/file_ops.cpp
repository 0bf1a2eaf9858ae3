#include "export/file_ops.h"

#include "platform/fs.h"
#include "platform/temp_files.h"

namespace qb {

namespace {

class SystemOps final : public FileOps {
 public:
  std::FILE* CreateUnnamed(const std::string& folder) override { return platform::CreateUnnamedForWriting(folder); }
  std::FILE* Create(const std::string& path) override { return platform::CreateForWriting(path); }
  // Chunks of megabytes go to the system as they are, not copied through the stream's buffer.
  std::int64_t Write(std::FILE* file, const char* data, std::size_t size) override {
    return platform::WriteUnbuffered(file, data, size);
  }
  bool Truncate(std::FILE* file, std::int64_t size) override { return platform::TruncateFile(file, size); }
  bool SyncSoFar(std::FILE* file) override { return platform::SyncFileData(file); }
  bool Sync(std::FILE* file) override { return platform::SyncFile(file); }
  bool Name(std::FILE* file, const std::string& path) override { return platform::NameUnnamedFile(file, path); }
  bool Close(std::FILE* file) override { return std::fclose(file) == 0; }
  bool Replace(const std::string& from, const std::string& to) override { return platform::ReplaceFile(from, to); }
  void Remove(const std::string& path) override { platform::RemoveFileQuietly(path); }
  bool RemoveIfAbandoned(const std::string& path) override { return platform::RemoveIfAbandoned(path); }
};

}  // namespace

FileOps& SystemFileOps() {
  static SystemOps ops;
  return ops;
}

}  // namespace qb

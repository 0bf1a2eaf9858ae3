// The sink of the export file on disk: a temporary file beside the export file, the chunks handed
// over written to it on a thread of their own, flushed to the device and renamed over the export
// file at the commit, and removed when not committed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "export/background_writer.h"
#include "export/export_target.h"
#include "export/file_ops.h"
#include "export/output_sink.h"
#include "export/temp_file.h"

namespace qb {

class FileSink final : public OutputSink {
 public:
  // Creates the temporary file; raises FileError naming the path. The operations outlive the sink.
  FileSink(ExportTarget target, FileOps& files, platform::FilesLeftBehind* leftBehind = nullptr);
  ~FileSink() override = default;  // the writer stops before the temporary is removed
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  using OutputSink::Write;
  void Write(const char* data, std::size_t size) override;
  void Enqueue(ChunkedBuffer::Chunk chunk) override;
  void Drain() override;
  void CutTo(std::int64_t size) override;
  std::int64_t Written() const override { return handed_; }
  void Commit() override;
  // See TempFile::CheckBeforeRename.
  void CheckBeforeRename(std::function<void()> check) { file_.CheckBeforeRename(std::move(check)); }

 private:
  TempFile file_;                             // declared before the writer that writes into it
  std::unique_ptr<BackgroundWriter> writer_;  // started by the first chunk handed over
  std::int64_t handed_ = 0;
};

}  // namespace qb

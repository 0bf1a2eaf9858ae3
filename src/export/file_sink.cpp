/*
 * Bytes reach the file directly through Write or on the writer's thread through Enqueue, so direct
 * work on the file drains the queue first to keep the order.
 */
#include "export/file_sink.h"

#include <utility>

namespace qb {

FileSink::FileSink(ExportTarget target, FileOps& files, platform::FilesLeftBehind* leftBehind)
    : file_(std::move(target), files, leftBehind) {}

void FileSink::Write(const char* data, std::size_t size) {
  Drain();  // the chunks handed over come first
  file_.Write(data, size);
  handed_ += static_cast<std::int64_t>(size);
}

void FileSink::Enqueue(ChunkedBuffer::Chunk chunk) {
  if (!writer_) writer_ = std::make_unique<BackgroundWriter>(file_);
  // Counted when handed over, so Written may run ahead of the file until Drain; the size is read
  // before the chunk is moved.
  handed_ += static_cast<std::int64_t>(chunk.size);
  writer_->Enqueue(std::move(chunk));
}

void FileSink::Drain() {
  if (writer_) writer_->Finish();
}

void FileSink::CutTo(std::int64_t size) {
  Drain();
  file_.CutTo(size);
  handed_ = size;
}

void FileSink::Commit() {
  Drain();
  // The writer refers to file_, so it is gone before the file is committed.
  writer_.reset();
  file_.Commit();
}

}  // namespace qb

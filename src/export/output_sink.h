// Where the export text goes: bytes written at once or whole chunks handed over to be written in
// order later, cut back to an earlier size when what followed is not to be kept, then committed
// as the export file. A sink released without commit leaves nothing
// behind, and an earlier export file of the same name as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/chunked_buffer.h"

namespace qb {

class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // Writes after everything handed over before. Raises FileError, also for an earlier chunk.
  virtual void Write(const char* data, std::size_t size) = 0;
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  // Hands a chunk over to be written after what came before; the chunk is freed once written.
  // A write error shows at the next Write, Drain or Commit.
  virtual void Enqueue(ChunkedBuffer::Chunk chunk) = 0;
  // Waits until everything handed over is written; raises the first write error.
  virtual void Drain() = 0;
  // Drops everything handed over after the first `size` bytes: waits until what is queued is
  // written, then cuts the file back. Raises FileError, also for an earlier chunk.
  virtual void CutTo(std::int64_t size) = 0;
  // Bytes handed over so far, written or waiting.
  virtual std::int64_t Written() const = 0;
  // Makes what was written the export file; raises FileError.
  virtual void Commit() = 0;
};

}  // namespace qb

// An append-only byte buffer in fixed chunks: growing it never copies what it holds, so its peak
// is its size and not a multiple of it. Filled chunks can be taken out (to be written and freed)
// while appending goes on.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace qb {

class ChunkedBuffer {
 public:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 22;  // 4 MiB

  struct Chunk {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
  };

  void Append(const char* data, std::size_t size) {
    while (size > 0) {
      if (chunks_.empty() || chunks_.back().size == kChunkSize) NewChunk();
      Chunk& c = chunks_.back();
      const std::size_t n = size < kChunkSize - c.size ? size : kChunkSize - c.size;
      std::memcpy(c.data.get() + c.size, data, n);
      c.size += n;
      data += n;
      size -= n;
      total_ += n;
    }
  }
  void Append(std::string_view s) { Append(s.data(), s.size()); }
  void Append(char c) { Append(&c, 1); }

  // Every byte ever appended, taken chunks included.
  std::size_t Size() const { return total_; }

  // The chunks that are full, oldest first; the one being filled stays.
  std::vector<Chunk> TakeFilled() {
    std::vector<Chunk> out;
    const std::size_t keep = !chunks_.empty() && chunks_.back().size < kChunkSize ? 1 : 0;
    for (std::size_t i = 0; i + keep < chunks_.size(); ++i) out.push_back(std::move(chunks_[i]));
    chunks_.erase(chunks_.begin(), chunks_.end() - static_cast<std::ptrdiff_t>(keep));
    return out;
  }
  // Every chunk still held, the partly filled one too.
  std::vector<Chunk> TakeAll() {
    std::vector<Chunk> out = std::move(chunks_);
    chunks_.clear();
    return out;
  }

 private:
  void NewChunk() {
    // Left uninitialised: every byte is written before it is read.
    chunks_.push_back(Chunk{std::unique_ptr<char[]>(new char[kChunkSize]), 0});
  }

  std::vector<Chunk> chunks_;
  std::size_t total_ = 0;
};

}  // namespace qb

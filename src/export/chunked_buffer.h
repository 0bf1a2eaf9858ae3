// An append-only byte buffer in fixed chunks: growing it never copies what it holds, so its peak
// is its size and not a multiple of it.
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

  void Append(const char* data, std::size_t size) {
    while (size > 0) {
      if (room_ == 0) NewChunk();
      const std::size_t n = size < room_ ? size : room_;
      std::memcpy(cursor_, data, n);
      cursor_ += n;
      room_ -= n;
      data += n;
      size -= n;
      size_ += n;
    }
  }
  void Append(std::string_view s) { Append(s.data(), s.size()); }
  void Append(char c) { Append(&c, 1); }

  std::size_t Size() const { return size_; }

  // Calls f(data, size) for each filled piece, in order.
  template <typename F>
  void ForEachPiece(F&& f) const {
    std::size_t left = size_;
    for (const auto& chunk : chunks_) {
      const std::size_t n = left < kChunkSize ? left : kChunkSize;
      f(chunk.get(), n);
      left -= n;
    }
  }

 private:
  void NewChunk() {
    chunks_.emplace_back(new char[kChunkSize]);  // left uninitialised: every byte is written before use
    cursor_ = chunks_.back().get();
    room_ = kChunkSize;
  }

  std::vector<std::unique_ptr<char[]>> chunks_;
  char* cursor_ = nullptr;
  std::size_t room_ = 0;
  std::size_t size_ = 0;
};

}  // namespace qb

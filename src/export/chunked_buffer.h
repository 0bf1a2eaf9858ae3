// An append-only byte buffer in fixed chunks: growing it never copies what it holds, so its peak
// is its size and not a multiple of it. Filled chunks can be taken out (to be written and freed)
// while appending goes on, and the buffer can be cut back to an earlier size. Chunks end at
// multiples of kChunkSize of the whole text, also after a cut into bytes already taken. A chunk's
// memory goes back to the buffer's pool when the chunk is freed, wherever that happens.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "export/chunk_pool.h"

namespace qb {

class ChunkedBuffer {
 public:
  // 1 MiB: what is left to write and flush to the device once the walk ends is less than one;
  // each is one write() call (larger calls were measured slower), and the chunks in flight, as
  // many as kMostSpare, stay a small share of the process's memory.
  static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

  // Spare blocks kept for new chunks: as many as wait for the writer, with one being written and
  // one being filled.
  static constexpr std::size_t kMostSpare = 10;

  // Gives a chunk's block back to the pool it came from when the chunk is done with.
  struct GiveBack {
    std::shared_ptr<ChunkPool> pool;
    void operator()(char* block) const noexcept {
      std::unique_ptr<char[]> owned(block);
      if (pool) pool->Give(std::move(owned));
    }
  };

  struct Chunk {
    std::unique_ptr<char[], GiveBack> data;
    std::size_t size = 0;
  };

  void Append(const char* data, std::size_t size) {
    while (size > 0) {
      if (chunks_.empty() || total_ == backEnd_) NewChunk();
      Chunk& c = chunks_.back();
      const std::size_t room = backEnd_ - total_;
      const std::size_t n = size < room ? size : room;
      std::memcpy(c.data.get() + c.size, data, n);
      c.size += n;
      data += n;
      size -= n;
      total_ += n;
    }
  }
  void Append(std::string_view s) { Append(s.data(), s.size()); }
  void Append(char c) { Append(&c, 1); }

  // Where bytes may be written in place after the end: room of them (at least one), up to the end
  // of the chunk being filled, a new one when that is full. Commit(n) appends the first n written.
  char* Tail(std::size_t& room) {
    if (chunks_.empty() || total_ == backEnd_) NewChunk();
    Chunk& c = chunks_.back();
    room = backEnd_ - total_;
    return c.data.get() + c.size;
  }
  void Commit(std::size_t n) {
    chunks_.back().size += n;
    total_ += n;
  }

  // Every byte ever appended, taken chunks included.
  std::size_t Size() const { return total_; }

  // Blocks of freed chunks kept for the next ones.
  std::size_t SpareBlocks() const { return pool_->Spare(); }

  // The chunks that are full, oldest first; the one being filled stays.
  std::vector<Chunk> TakeFilled() {
    std::vector<Chunk> out;
    const std::size_t keep = !chunks_.empty() && total_ < backEnd_ ? 1 : 0;
    for (std::size_t i = 0; i + keep < chunks_.size(); ++i) {
      taken_ += chunks_[i].size;
      out.push_back(std::move(chunks_[i]));
    }
    chunks_.erase(chunks_.begin(), chunks_.end() - static_cast<std::ptrdiff_t>(keep));
    return out;
  }
  // Every chunk still held, the partly filled one too.
  std::vector<Chunk> TakeAll() {
    std::vector<Chunk> out = std::move(chunks_);
    chunks_.clear();
    taken_ = total_;
    backEnd_ = total_;  // the next byte starts a chunk of its own
    return out;
  }

  // Drops every byte after the first `size` (at most Size()). True: they were all still held.
  // False: some had been taken, and whoever took them must drop them too; appending goes on at
  // `size` in a chunk that ends at the next multiple of kChunkSize.
  bool CutTo(std::size_t size) {
    if (size < taken_) {
      chunks_.clear();
      taken_ = total_ = backEnd_ = size;
      return false;
    }
    std::size_t start = taken_;
    std::size_t keep = 0;
    // The chunks that begin before the cut stay, the last of them cut short.
    while (keep < chunks_.size() && start < size) {
      if (start + chunks_[keep].size >= size) chunks_[keep].size = size - start;
      start += chunks_[keep++].size;
    }
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(keep), chunks_.end());
    total_ = size;
    backEnd_ =
        chunks_.empty() ? size : ((size - chunks_.back().size) / kChunkSize + 1) * kChunkSize;
    return true;
  }

 private:
  void NewChunk() {
    // Left uninitialised: every byte is written before it is read.
    chunks_.push_back(
        Chunk{std::unique_ptr<char[], GiveBack>(pool_->Take().release(), GiveBack{pool_}), 0});
    backEnd_ = (total_ / kChunkSize + 1) * kChunkSize;
  }

  std::shared_ptr<ChunkPool> pool_ = std::make_shared<ChunkPool>(kChunkSize, kMostSpare);
  std::vector<Chunk> chunks_;
  std::size_t total_ = 0;
  std::size_t taken_ = 0;    // bytes of the chunks taken out
  std::size_t backEnd_ = 0;  // where the last chunk is full, in bytes of the whole text
};

}  // namespace qb

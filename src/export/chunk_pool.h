// Spare blocks for the export's chunks: a chunk written to the file gives its block back, and the
// next chunk takes it, so filling the export does not touch fresh pages of memory for every chunk
// (the system's allocator returns freed blocks of megabytes to the system). A few are kept at
// most, as many as may be in flight at once; the chunks give them back from any thread.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace qb {

class ChunkPool {
 public:
  explicit ChunkPool(std::size_t blockSize, std::size_t mostSpare)
      : blockSize_(blockSize), mostSpare_(mostSpare) {}

  // A spare block, or a new one (left uninitialised).
  std::unique_ptr<char[]> Take() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!spare_.empty()) {
        std::unique_ptr<char[]> block = std::move(spare_.back());
        spare_.pop_back();
        return block;
      }
    }
    return std::unique_ptr<char[]>(new char[blockSize_]);
  }
  // Keeps the block for a later Take, or frees it when enough are kept.
  void Give(std::unique_ptr<char[]> block) {
    std::lock_guard<std::mutex> guard(lock_);
    if (spare_.size() < mostSpare_) spare_.push_back(std::move(block));
  }
  std::size_t Spare() const {
    std::lock_guard<std::mutex> guard(lock_);
    return spare_.size();
  }

 private:
  const std::size_t blockSize_;
  const std::size_t mostSpare_;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<char[]>> spare_;
};

}  // namespace qb

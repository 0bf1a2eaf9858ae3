// Where the elements of the export body end, for the save's progress events, in a record that
// does not grow with the number of elements: a count of the elements that end in each full chunk
// of the body, and the exact end of each element in the last chunk where one ends. An element of
// an earlier chunk reports the end of its chunk (the bytes of the file written once that chunk
// is), an element of the last such chunk its own end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "export/chunked_buffer.h"

namespace qb {

class ElementEnds {
 public:
  static constexpr std::uint64_t kChunkSize = ChunkedBuffer::kChunkSize;

  // Notes an element that ends at this body offset; offsets come in increasing order.
  void Add(std::uint64_t end) {
    const std::uint64_t chunk =
        (end - 1) / kChunkSize;  // the chunk that holds the element's last byte
    while (perChunk_.size() < chunk) {
      // A mark in the chunk that is closed keeps the exact ends it may have to bring back.
      for (Mark& m : marks_) {
        if (m.chunk == perChunk_.size() && !m.closed) {
          m.ends.assign(lastChunk_.begin(),
                        lastChunk_.begin() + static_cast<std::ptrdiff_t>(m.count));
          m.closed = true;
        }
      }
      perChunk_.push_back(static_cast<std::uint32_t>(lastChunk_.size()));
      lastChunk_.clear();
    }
    lastChunk_.push_back(static_cast<std::uint32_t>(end - chunk * kChunkSize));
  }

  // Marks the ends noted so far; marks nest, the newest is dropped or rolled back first.
  void PushMark() { marks_.push_back(Mark{perChunk_.size(), lastChunk_.size(), {}, false}); }
  // Forgets the newest mark; the ends noted after it stay.
  void PopMark() { marks_.pop_back(); }
  // Drops the ends noted after the newest mark, and the mark.
  void RollBack() {
    Mark m = std::move(marks_.back());
    marks_.pop_back();
    perChunk_.resize(m.chunk);
    if (m.closed) {
      lastChunk_ = std::move(m.ends);
    } else {
      lastChunk_.resize(m.count);
    }
  }

  // Elements noted so far.
  std::uint64_t Count() const {
    std::uint64_t n = lastChunk_.size();
    for (const std::uint32_t c : perChunk_) n += c;
    return n;
  }

  // Calls report(offset) once for every element not reported yet that is written once the first
  // `written` bytes of the body are, in the order of the file, with the offset it reports.
  template <typename Report>
  void ReportUpTo(std::uint64_t written, Report&& report) {
    for (; nextChunk_ < perChunk_.size(); ++nextChunk_, nextInChunk_ = 0) {
      const std::uint64_t chunkEnd = (nextChunk_ + 1) * kChunkSize;
      if (chunkEnd > written) return;
      for (; nextInChunk_ < perChunk_[nextChunk_]; ++nextInChunk_) report(chunkEnd);
    }
    const std::uint64_t base = perChunk_.size() * kChunkSize;
    for (; nextInChunk_ < lastChunk_.size() && base + lastChunk_[nextInChunk_] <= written;
         ++nextInChunk_) {
      report(base + lastChunk_[nextInChunk_]);
    }
  }

 private:
  struct Mark {
    std::size_t chunk;                // the last chunk when the mark was made
    std::size_t count;                // the ends it held then
    std::vector<std::uint32_t> ends;  // those ends, once the chunk was closed
    bool closed;
  };

  std::vector<std::uint32_t> perChunk_;   // elements ending in each chunk before the last one
  std::vector<std::uint32_t> lastChunk_;  // the ends in the last chunk, from the chunk's start
  std::size_t nextChunk_ = 0;             // where ReportUpTo goes on
  std::size_t nextInChunk_ = 0;
  std::vector<Mark> marks_;  // outermost first
};

}  // namespace qb

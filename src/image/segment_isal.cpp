#include "image/segment_isal.h"

#include <isa-l/igzip_lib.h>

#include "common/errors.h"

namespace qb::image::deflate {

// Level 2: on screens' rows as quick as level 1 and a little smaller (its hash table is larger).
constexpr int kLevel = 2;

struct IsalSegments::State {
  isal_zstream stream{};
  std::unique_ptr<std::uint8_t[]> levelBuffer =
      std::make_unique_for_overwrite<std::uint8_t[]>(ISAL_DEF_LVL2_DEFAULT);
  std::unique_ptr<std::uint8_t[]> piece;
  std::size_t capacity = 0;
};

IsalSegments::IsalSegments() : state_(std::make_unique<State>()) {}
IsalSegments::~IsalSegments() = default;

void IsalSegments::Compress(const std::uint8_t* data, std::size_t size, bool last,
                            std::vector<std::uint8_t>& out) {
  State& s = *state_;
  // Data that does not compress goes into stored blocks: at most 5 bytes more per 16 KiB, and
  // room for the block headers and the end.
  const std::size_t room = size + 5 * (size / 16384 + 1) + 1024;
  if (room > s.capacity) {
    s.piece = std::make_unique_for_overwrite<std::uint8_t[]>(room);
    s.capacity = room;
  }
  isal_zstream& z = s.stream;
  isal_deflate_stateless_init(&z);
  z.level = kLevel;
  z.level_buf = s.levelBuffer.get();
  z.level_buf_size = ISAL_DEF_LVL2_DEFAULT;
  z.gzip_flag = IGZIP_DEFLATE;
  // One call on the whole segment; a full flush ends it on a byte boundary, not as the final
  // block (no history is carried between segments anyway).
  z.flush = last ? NO_FLUSH : FULL_FLUSH;
  z.end_of_stream = last ? 1 : 0;
  z.next_in = const_cast<std::uint8_t*>(data);
  z.avail_in = static_cast<std::uint32_t>(size);
  z.next_out = s.piece.get();
  z.avail_out = static_cast<std::uint32_t>(room);
  if (isal_deflate_stateless(&z) != COMP_OK || z.avail_in != 0)
    throw OutOfMemoryError("The image data could not be compressed.");
  out.insert(out.end(), s.piece.get(), s.piece.get() + (room - z.avail_out));
}

}  // namespace qb::image::deflate

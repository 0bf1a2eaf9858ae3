// Fuzzes the walk over deflate blocks against zlib: it ends on any input, and wherever zlib
// inflates a complete stream from the first byte, the walk ends in the same byte, and the
// joinable form of the stream, with one more block, inflates to the same data.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/deflate_tail.h"

namespace {

// The bytes of a complete stream that zlib's inflate takes, or -1 when it is none.
long long ZlibEnd(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) std::abort();
  out.resize(1 << 18);  // streams that inflate to more are left alone
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  const long long end = result == Z_STREAM_END ? static_cast<long long>(z.total_in) : -1;
  out.resize(z.total_out);
  inflateEnd(&z);
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto last = qb::image::deflate::FindFinalBlock(data, size);
  std::vector<std::uint8_t> inflated;
  const long long end = ZlibEnd(data, size, inflated);
  if (end < 0) return 0;
  if (!last || static_cast<long long>((last->endBit + 7) / 8) != end) std::abort();

  // Joinable, then a final empty block: the same data.
  std::vector<std::uint8_t> stream(data, data + end);
  if (!qb::image::deflate::MakeJoinable(stream)) std::abort();
  stream.insert(stream.end(), {0x03, 0x00});  // a final block of fixed codes holding only its end
  std::vector<std::uint8_t> again;
  if (ZlibEnd(stream.data(), stream.size(), again) < 0 || again != inflated) std::abort();
  return 0;
}

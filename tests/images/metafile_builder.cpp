/*
 * Writes each metafile front to back into one growing byte vector, mixing spec values with
 * constants that describe the fixed records. Those constants (record counts, sizes in words) agree
 * with the records appended here, so adding a record means changing them too. The EMF byte count
 * is the exception to the order: it is patched in once the length is known.
 */
#include "images/metafile_builder.h"

#include <algorithm>

#include "images/le_put.h"

namespace qb::test {

std::vector<std::uint8_t> BuildEmf(const EmfSpec& s) {
  std::vector<std::uint8_t> out;
  Put<std::uint32_t>(out, 1);  // EMR_HEADER
  Put<std::uint32_t>(out, s.headerSize);
  for (std::int32_t v : {0, 0, 99, 49}) Put(out, v);  // bounds in device units
  for (std::int32_t v : s.frame) Put(out, v);
  Put(out, s.signature);
  Put<std::uint32_t>(out, 0x10000);
  const std::size_t bytesAt = out.size();
  Put<std::uint32_t>(out, 0);  // nBytes, set below
  Put<std::uint32_t>(out, 2);  // records
  // The fields so far take 56 bytes; zeros fill the rest of the header. A headerSize below 56
  // would cut fields off instead.
  out.resize(s.headerSize, 0);
  // EMR_EOF: type 14, size 20, no palette entries, offset 16, size last 20.
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put(out, v);
  // Measured before the trailing bytes are added: 88 + 20 = 108 with the default header.
  const auto stated = static_cast<std::uint32_t>(s.statedBytes < 0 ? out.size() : s.statedBytes);
  const auto b = ToLittleEndian(stated);
  std::copy(b.begin(), b.end(), out.begin() + static_cast<std::ptrdiff_t>(bytesAt));
  for (std::size_t i = 0; i < s.trailing; ++i) out.push_back(static_cast<std::uint8_t>(0xA0 + i));
  return out;
}

std::vector<std::uint8_t> BuildWmf(const WmfSpec& s) {
  std::vector<std::uint8_t> out;
  if (s.placeable) {
    Put<std::uint32_t>(out, 0x9AC6CDD7);
    Put<std::uint16_t>(out, 0x1234);  // handle
    for (std::int16_t v : s.box) Put(out, v);
    Put(out, s.inch);
    Put<std::uint32_t>(out, 0xDEADBEEF);  // reserved
    Put<std::uint16_t>(out, 0xFFFF);      // checksum, wrong on purpose
  }
  Put(out, s.type);
  Put(out, s.headerWords);
  Put(out, s.version);
  // Stays 17 whatever s.headerWords claims.
  Put<std::uint32_t>(out, 9 + 5 + 3);  // size in words
  Put<std::uint16_t>(out, 0);          // objects
  Put<std::uint32_t>(out, 5);          // largest record
  Put<std::uint16_t>(out, 0);          // parameters
  using Words = std::initializer_list<std::uint16_t>;
  for (std::uint16_t w : Words{5, 0, 0x020C, 100, 200}) Put(out, w);  // SETWINDOWEXT
  for (std::uint16_t w : Words{3, 0, 0}) Put(out, w);                 // end record
  return out;
}

}  // namespace qb::test

// The Paeth filter of rows of 3-byte pixels, the filter of photographic segments and of the
// content look. Two builds of the same loop: one for every processor of the target, and one for
// the wider vectors (AVX2) of x86 processors that have them, chosen as the program runs. Both
// give the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb::image::png {

// Each byte less whichever of left (a), above (b) and above-left (c) is nearest to a + b - c, in
// that order on ties; the first pixel less the one above it.
void PaethRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out);

// The two builds, for the tests that compare them. PaethRowWide returns false, writing nothing,
// where the processor or the build lacks the wider vectors.
void PaethRowPortable(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                      std::uint8_t* out);
bool PaethRowWide(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                  std::uint8_t* out);

}  // namespace qb::image::png

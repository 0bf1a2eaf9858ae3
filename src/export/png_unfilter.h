// The PNG filters undone, one row at a time, for the check of the export. Written apart from the
// encoder's filters on purpose: a check that undid rows with the encoder's own code would agree
// with its faults.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb {

// Undoes filter 0 to 4 of a row of n bytes in place, given the row above as it was undone (all
// zero above the first row) and the bytes a pixel takes (bpp, at least 1). False for a filter
// number beyond 4, the row left as it was. On x86 the Paeth filter of 3- and 4-byte pixels takes
// a pixel at a time in SSE2 registers; elsewhere, and for the other filters, the bytes are taken
// one at a time.
bool UnfilterRow(unsigned filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                 std::size_t bpp);

// Undoes the Paeth filter of two rows at once, the second below the first, as UnfilterRow(4, ...)
// of the first and then of the second would, but faster; false, with the rows left as they were,
// where it cannot (pixels of other than 3 or 4 bytes, or no SSE2).
bool UnPaethTwoRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* above,
                    std::size_t n, std::size_t bpp);

// The same, a byte at a time for every filter and pixel size: what the tests hold UnfilterRow to.
bool UnfilterRowByBytes(unsigned filter, std::uint8_t* row, const std::uint8_t* above,
                        std::size_t n, std::size_t bpp);

}  // namespace qb

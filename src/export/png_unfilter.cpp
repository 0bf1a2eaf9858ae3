#include "export/png_unfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QB_UNFILTER_SSE2 1
#endif

namespace qb {

namespace {

int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

void UnPaethBytes(std::uint8_t* r, const std::uint8_t* up, std::size_t n, std::size_t bpp) {
  for (std::size_t i = 0; i < bpp && i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + up[i]);
  for (std::size_t i = bpp; i < n; ++i)
    r[i] = static_cast<std::uint8_t>(r[i] + Paeth(r[i - bpp], up[i], up[i - bpp]));
}

#ifdef QB_UNFILTER_SSE2
// A pixel's bytes as 16-bit lanes, and back. Four bytes are read where the row has them (a
// register's load: bytes put together in memory first would stall the load on the stores); the
// last pixel of a row of 3-byte pixels is read 3 bytes only, and 3-byte pixels are written 3
// bytes, so nothing beyond the pixel is changed and nothing beyond the row is touched.
__m128i Lanes(std::uint32_t v) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

std::uint32_t Load4(const std::uint8_t* p) {
  std::uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

std::uint32_t Load3(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16;
}

template <std::size_t Bpp>
void StorePixel(std::uint8_t* p, __m128i lanes) {
  const auto v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
  std::memcpy(p, &v, Bpp);
}

__m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

__m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The filtered bytes x plus the Paeth predictor of their left (a), upper (b) and upper-left (c)
// neighbours, lane by lane, each lane kept to a byte.
__m128i UnPaethStep(__m128i x, __m128i a, __m128i b, __m128i c) {
  const __m128i towardsB = _mm_sub_epi16(b, c), towardsA = _mm_sub_epi16(a, c);
  const __m128i pa = Abs16(towardsB), pb = Abs16(towardsA);
  const __m128i pc = Abs16(_mm_add_epi16(towardsB, towardsA));
  const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
  // a when pa is least, else b when pb is, else c: the order of the ties.
  const __m128i predictor =
      Select(_mm_cmpeq_epi16(least, pa), a, Select(_mm_cmpeq_epi16(least, pb), b, c));
  return _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xff));
}

// The channels of a pixel side by side: the chain from each pixel to the next is the left
// neighbour, which no wider step can break.
// The channels of a pixel side by side: the chain from each pixel to the next is the left
// neighbour, which no wider step can break.
template <std::size_t Bpp>
void UnPaethPixels(std::uint8_t* r, const std::uint8_t* up, std::size_t n) {
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();  // the Paeth of (0, b, 0) is b
  for (std::size_t i = 0; i < n; i += Bpp) {
    const bool four = i + 4 <= n;  // all but the last of 3-byte pixels
    const __m128i b = Lanes(four ? Load4(up + i) : Load3(up + i));
    const __m128i x = Lanes(four ? Load4(r + i) : Load3(r + i));
    a = UnPaethStep(x, a, b, c);
    StorePixel<Bpp>(r + i, a);
    c = b;
  }
}

// Two rows at once, the second's pixel x-1 beside the first's pixel x (the second's pixel needs
// the first's pixels x-2 and x-1 only): the first row in the low four lanes, the second in the
// high four, so that one chain of steps carries both rows' chains. The pixel above the second
// row's is the one the first row's chain gave the step before.
template <std::size_t Bpp>
void UnPaethPixelPairs(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* up,
                       std::size_t n) {
  const auto load = [n](const std::uint8_t* row, std::size_t i) {
    return i + 4 <= n ? Load4(row + i) : Load3(row + i);
  };
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  for (std::size_t i = 0; i <= n; i += Bpp) {
    // Past the first row's end and before the second's start, zeros that nothing keeps.
    const std::uint32_t above = i < n ? load(up, i) : 0, x0 = i < n ? load(first, i) : 0;
    const std::uint32_t x1 = i > 0 ? load(second, i - Bpp) : 0;
    const __m128i b = _mm_unpacklo_epi64(Lanes(above), a);
    const __m128i x = _mm_unpacklo_epi64(Lanes(x0), Lanes(x1));
    a = UnPaethStep(x, a, b, c);
    if (i < n) StorePixel<Bpp>(first + i, a);
    if (i > 0) StorePixel<Bpp>(second + i - Bpp, _mm_unpackhi_epi64(a, a));
    c = b;
  }
}
#endif

}  // namespace

bool UnfilterRowByBytes(unsigned filter, std::uint8_t* r, const std::uint8_t* up, std::size_t n,
                        std::size_t bpp) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + r[i - bpp]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + up[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? r[i - bpp] : 0;
        r[i] = static_cast<std::uint8_t>(r[i] + (a + up[i]) / 2);
      }
      return true;
    case 4:
      UnPaethBytes(r, up, n, bpp);
      return true;
    default:
      return false;
  }
}

bool UnfilterRow(unsigned filter, std::uint8_t* r, const std::uint8_t* up, std::size_t n,
                 std::size_t bpp) {
#ifdef QB_UNFILTER_SSE2
  // Rows the export writes are whole pixels; any other falls to the bytes' loop.
  if (filter == 4 && n % bpp == 0 && (bpp == 3 || bpp == 4)) {
    if (bpp == 3) {
      UnPaethPixels<3>(r, up, n);
    } else {
      UnPaethPixels<4>(r, up, n);
    }
    return true;
  }
#endif
  return UnfilterRowByBytes(filter, r, up, n, bpp);
}

bool UnPaethTwoRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* above,
                    std::size_t n, std::size_t bpp) {
#ifdef QB_UNFILTER_SSE2
  if (n % bpp == 0 && n > 0 && (bpp == 3 || bpp == 4)) {
    if (bpp == 3) {
      UnPaethPixelPairs<3>(first, second, above, n);
    } else {
      UnPaethPixelPairs<4>(first, second, above, n);
    }
    return true;
  }
#endif
  (void)first, (void)second, (void)above, (void)n, (void)bpp;
  return false;
}

}  // namespace qb

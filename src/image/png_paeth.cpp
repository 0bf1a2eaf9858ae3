#include "image/png_paeth.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qb::image::png {
namespace {

// Bytes from to n, in 16-bit arithmetic, so that the compiler works on many bytes at once; the
// output never overlaps the rows.
[[gnu::always_inline]] inline void Paeth(const std::uint8_t* __restrict row,
                                         const std::uint8_t* __restrict above, std::size_t n,
                                         std::uint8_t* __restrict out, std::size_t from = 0) {
  for (std::size_t i = from; i < 3 && i < n; ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
  for (std::size_t i = from < 3 ? 3 : from; i < n; ++i) {
    const std::int16_t a = row[i - 3], b = above[i], c = above[i - 3];
    std::int16_t pa = static_cast<std::int16_t>(b - c);    // |p - a| with p = a + b - c
    std::int16_t pb = static_cast<std::int16_t>(a - c);    // |p - b|
    std::int16_t pc = static_cast<std::int16_t>(pa + pb);  // |p - c|
    pa = pa < 0 ? static_cast<std::int16_t>(-pa) : pa;
    pb = pb < 0 ? static_cast<std::int16_t>(-pb) : pb;
    pc = pc < 0 ? static_cast<std::int16_t>(-pc) : pc;
    const std::int16_t bOrC = pb <= pc ? b : c;
    const std::int16_t predictor = (pa <= pb && pa <= pc) ? a : bOrC;
    out[i] = static_cast<std::uint8_t>(row[i] - predictor);
  }
}

#if defined(__x86_64__) || defined(__i386__)
#define QB_PAETH_WIDE 1
// Written here: no library offers PNG's Paeth filter on its own. The same choice in unsigned
// bytes, 32 at a time: pa = |b - c| and pb = |a - c| are exact; pc = |(b - c) + (a - c)| is
// pa + pb when both differences have one sign (saturated at 255, which changes no comparison,
// since it is then at least pa and pb anyway) and |pa - pb| when their signs differ.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i AbsDiff(__m256i x, __m256i y) {
  return _mm256_or_si256(_mm256_subs_epu8(x, y), _mm256_subs_epu8(y, x));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i AtMost(__m256i x, __m256i y) {
  return _mm256_cmpeq_epi8(_mm256_min_epu8(x, y), x);  // x <= y, unsigned
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Load(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

[[gnu::target("avx2")]] void PaethAvx2(const std::uint8_t* row, const std::uint8_t* above,
                                       std::size_t n, std::uint8_t* out) {
  const std::size_t start = n < 3 ? n : 3;
  for (std::size_t i = 0; i < start; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = start;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = Load(row + i), a = Load(row + i - 3), b = Load(above + i),
                  c = Load(above + i - 3);
    const __m256i pa = AbsDiff(b, c), pb = AbsDiff(a, c);
    // The differences' signs differ where one of b, a is above c and the other below it.
    const __m256i bAbove = _mm256_cmpeq_epi8(_mm256_subs_epu8(c, b), zero);  // b >= c
    const __m256i bBelow = _mm256_cmpeq_epi8(_mm256_subs_epu8(b, c), zero);  // b <= c
    const __m256i aAbove = _mm256_cmpeq_epi8(_mm256_subs_epu8(c, a), zero);
    const __m256i aBelow = _mm256_cmpeq_epi8(_mm256_subs_epu8(a, c), zero);
    // Strictly: b > c is "b >= c and not b <= c".
    const __m256i differ =
        _mm256_or_si256(_mm256_andnot_si256(bBelow, _mm256_andnot_si256(aAbove, bAbove)),
                        _mm256_andnot_si256(bAbove, _mm256_andnot_si256(aBelow, aAbove)));
    const __m256i pc = _mm256_blendv_epi8(_mm256_adds_epu8(pa, pb), AbsDiff(pa, pb), differ);
    const __m256i takeA = _mm256_and_si256(AtMost(pa, pb), AtMost(pa, pc));
    const __m256i bOrC = _mm256_blendv_epi8(c, b, AtMost(pb, pc));
    const __m256i predictor = _mm256_blendv_epi8(bOrC, a, takeA);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_sub_epi8(x, predictor));
  }
  Paeth(row, above, n, out, i);  // the last bytes
}

bool HaveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}
#endif

}  // namespace

void PaethRowPortable(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                      std::uint8_t* out) {
  Paeth(row, above, n, out);
}

bool PaethRowWide(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                  std::uint8_t* out) {
#if QB_PAETH_WIDE
  if (!HaveAvx2()) return false;
  PaethAvx2(row, above, n, out);
  return true;
#else
  (void)row;
  (void)above;
  (void)n;
  (void)out;
  return false;
#endif
}

void PaethRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
              std::uint8_t* out) {
  if (!PaethRowWide(row, above, n, out)) PaethRowPortable(row, above, n, out);
}

}  // namespace qb::image::png

#include "image/png_paeth.h"

namespace qb::image::png {
namespace {

// In 16-bit arithmetic, so that the compiler works on many bytes at once; the output never
// overlaps the rows.
[[gnu::always_inline]] inline void Paeth(const std::uint8_t* __restrict row,
                                         const std::uint8_t* __restrict above, std::size_t n,
                                         std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < 3 && i < n; ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
  for (std::size_t i = 3; i < n; ++i) {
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
[[gnu::target("avx2")]] void PaethAvx2(const std::uint8_t* row, const std::uint8_t* above,
                                       std::size_t n, std::uint8_t* out) {
  Paeth(row, above, n, out);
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

// Integer division rounded to the nearest whole number, halves away from zero.
#pragma once
#include <cstdint>

namespace qb {

// divisor > 0.
inline std::int64_t DivRoundHalfAway(std::int64_t value, std::int64_t divisor) {
  return value >= 0 ? (2 * value + divisor) / (2 * divisor)
                    : -((-2 * value + divisor) / (2 * divisor));
}

}  // namespace qb

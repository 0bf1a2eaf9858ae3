/*
 * Builds random GUIDs from a 64-bit Mersenne Twister that is seeded once per source. Each new GUID
 * takes two engine values and advances the engine without a lock, so threads must not share a
 * source unguarded.
 */
#include "common/guid.h"

#include <random>

namespace qb {
namespace {

class RandomGuidSource final : public GuidSource {
 public:
  RandomGuidSource() : engine_(Seed()) {}

  Guid NewGuid() override {
    std::array<std::uint8_t, 16> b{};
    for (std::size_t i = 0; i < b.size(); i += 8) {
      const std::uint64_t r = engine_();
      for (std::size_t k = 0; k < 8; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // d3 is assembled low byte first, so its top nibble lies in b[7]: 0x3A becomes 0x4A.
    b[7] = static_cast<std::uint8_t>((b[7] & 0x0F) | 0x40);  // version 4 in D3's top nibble
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    Guid g;
    g.d1 = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    g.d2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    g.d3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    for (std::size_t k = 0; k < 8; ++k) g.d4[k] = b[8 + k];
    return g;
  }

 private:
  static std::mt19937_64::result_type Seed() {
    std::random_device rd;
    // Widened before the shift, because moving a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }
  std::mt19937_64 engine_;
};

}  // namespace

std::unique_ptr<GuidSource> MakeRandomGuidSource() { return std::make_unique<RandomGuidSource>(); }

}  // namespace qb

// The 16-byte identifier of collections and clips, and the source of fresh ones.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace qb {

struct Guid {
  std::uint32_t d1 = 0;
  std::uint16_t d2 = 0;
  std::uint16_t d3 = 0;
  std::array<std::uint8_t, 8> d4{};

  bool operator==(const Guid&) const = default;
};

inline constexpr Guid kNullGuid{};

// Where fresh GUIDs come from; a run takes one so tests can fix the IDs.
class GuidSource {
 public:
  virtual ~GuidSource() = default;
  virtual Guid NewGuid() = 0;
};

// Random version-4 GUIDs from the operating system's entropy.
std::unique_ptr<GuidSource> MakeRandomGuidSource();

// GUIDs numbered 1, 2, 3, ... in D1 (D2 to D4 zero): stable IDs for tests and examples.
class SequenceGuidSource final : public GuidSource {
 public:
  explicit SequenceGuidSource(std::uint32_t first = 1) : next_(first) {}
  Guid NewGuid() override {
    Guid g;
    g.d1 = next_++;
    return g;
  }

 private:
  std::uint32_t next_;
};

}  // namespace qb

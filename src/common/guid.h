// The 16-byte identifier of collections and clips, and the source of fresh ones.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace qb {

struct TGuid {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  bool operator==(const TGuid&) const = default;
};

inline constexpr TGuid kNullGuid{};

// Where fresh GUIDs come from; a run takes one so tests can fix the IDs.
class IGuidSource {
 public:
  virtual ~IGuidSource() = default;
  virtual TGuid NewGuid() = 0;
};

// Random version-4 GUIDs from the operating system's entropy.
std::unique_ptr<IGuidSource> MakeRandomGuidSource();

// GUIDs numbered 1, 2, 3, ... in D1 (D2 to D4 zero): stable IDs for tests and examples.
class SequenceGuidSource final : public IGuidSource {
 public:
  explicit SequenceGuidSource(std::uint32_t first = 1) : next_(first) {}
  TGuid NewGuid() override {
    TGuid g;
    g.D1 = next_++;
    return g;
  }

 private:
  std::uint32_t next_;
};

}  // namespace qb

// MetafileToBytes: an enhanced metafile as its bytes, a Windows metafile as a placeable file.
#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/le_span.h"
#include "common/rounding.h"
#include "image/images.h"

namespace qb::image {
namespace {

constexpr std::size_t kPlaceableSize = 22;

void Put16(std::uint8_t* at, std::uint16_t value) {
  const auto le = ToLittleEndian(value);
  at[0] = le[0];
  at[1] = le[1];
}

std::vector<std::uint8_t> EnhancedBytes(const Metafile& m) {
  const LeSpan bytes(m.bytes.data(), m.bytes.size());
  if (!bytes.Holds(48, 4)) throw InvalidImageError("Invalid metafile: the enhanced-metafile header is incomplete.");
  const auto stated = bytes.At<std::uint32_t>(48);
  if (stated > bytes.size()) throw InvalidImageError("Invalid metafile: the bytes are fewer than its header states.");
  return {m.bytes.begin(), m.bytes.begin() + stated};
}

std::vector<std::uint8_t> PlaceableBytes(const Metafile& m) {
  if (m.bytes.size() < kPlaceableSize) throw InvalidImageError("Invalid metafile: the placeable header is incomplete.");
  const std::int64_t perInch = m.resolution == 0 ? kDefaultMetafileResolution : m.resolution;
  // The picture's extent in units of 1/perInch inch; the fields keep their low 16 bits.
  const auto right = static_cast<std::uint16_t>(DivRoundHalfAway(std::int64_t{m.widthHmm} * perInch, 2540));
  const auto bottom = static_cast<std::uint16_t>(DivRoundHalfAway(std::int64_t{m.heightHmm} * perInch, 2540));

  std::vector<std::uint8_t> out(m.bytes.size());
  std::uint8_t* h = out.data();
  Put16(h + 0, 0xCDD7);
  Put16(h + 2, 0x9AC6);
  Put16(h + 10, right);
  Put16(h + 12, bottom);
  Put16(h + 14, static_cast<std::uint16_t>(perInch));
  std::uint16_t checksum = 0;
  for (std::size_t at = 0; at < 20; at += 2) checksum ^= FromLittleEndian<std::uint16_t>(h + at);
  Put16(h + 20, checksum);
  std::copy(m.bytes.begin() + kPlaceableSize, m.bytes.end(), out.begin() + kPlaceableSize);
  return out;
}

}  // namespace

std::vector<std::uint8_t> MetafileToBytes(const Metafile& metafile) {
  return metafile.kind == Metafile::Kind::Enhanced ? EnhancedBytes(metafile) : PlaceableBytes(metafile);
}

}  // namespace qb::image

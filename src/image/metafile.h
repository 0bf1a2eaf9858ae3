// The metafile image object: an enhanced metafile or a placeable Windows metafile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb::image {

// A placeable header whose resolution is 0 is read as this many units per inch.
inline constexpr std::uint16_t kDefaultMetafileResolution = 96;

struct Metafile {
  enum class Kind { Enhanced, Windows };
  Kind kind = Kind::Enhanced;
  std::vector<std::uint8_t> bytes;  // the file's bytes as loaded
  std::int32_t widthHmm = 0;        // the picture's size in hundredths of a millimetre
  std::int32_t heightHmm = 0;
  std::uint16_t resolution = 0;     // of the placeable header as read (Windows metafiles; 0 kept)
};

// Loads the bytes of a whole metafile file, recognised by content. Raises InvalidImageError for data
// that is neither kind.
Metafile LoadMetafileFromMemory(const std::uint8_t* data, std::size_t size);
// The same, keeping the bytes given as the metafile's own instead of copying them.
Metafile LoadMetafile(std::vector<std::uint8_t> bytes);

}  // namespace qb::image

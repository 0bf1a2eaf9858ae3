// The metafile image object: an enhanced metafile or a placeable Windows metafile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qb {

// A placeable header whose resolution is 0 is read as this many units per inch.
inline constexpr std::uint16_t kDefaultMetafileResolution = 96;

struct TMetafile {
  enum class Kind { Enhanced, Windows };
  Kind kind = Kind::Enhanced;
  std::vector<std::uint8_t> bytes;  // the file's bytes as loaded
  std::int32_t widthHmm = 0;        // the picture's size in hundredths of a millimetre
  std::int32_t heightHmm = 0;
  std::uint16_t resolution = 0;     // of the placeable header as read (Windows metafiles; 0 kept)
};

// Loads a metafile, recognised by content. Raises EInvalidImage, EInOutError or EFileError as
// LoadBitmapFromFile does.
TMetafile LoadMetafileFromFile(const std::string& path);
TMetafile LoadMetafileFromMemory(const std::uint8_t* data, std::size_t size);

}  // namespace qb

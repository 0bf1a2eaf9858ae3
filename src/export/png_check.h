// The pixels a PNG file decodes to, for the check of the export: its chunks and their CRCs, the
// image data inflated with zlib and unfiltered, and the pixels' digest (see PixelDigest).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qb {

struct PngPixels {
  bool ok = false;
  std::uint32_t digest = 0;
  std::string problem;  // why it does not decode, when not ok
};

// Non-interlaced PNGs of 8 bits a channel or indexed ones of 1 to 8 bits (what the export writes).
PngPixels DecodePngPixels(const std::uint8_t* data, std::size_t size);

}  // namespace qb

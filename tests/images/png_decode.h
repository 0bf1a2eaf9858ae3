// Decodes a PNG file with libpng, to check what BitmapToPng wrote.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qb::test {

struct DecodedPng {
  std::uint32_t width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  std::vector<std::array<std::uint8_t, 3>> palette;  // PLTE entries
  bool hasTransparency = false;                      // a tRNS chunk
  std::vector<std::uint8_t> indices;                 // indexed colour: one index per pixel
  std::vector<std::uint8_t> rgb;                     // every image: R, G, B per pixel, top-down
  std::vector<std::string> chunks;                   // chunk types in file order
};

// Raises std::runtime_error with libpng's message when the file is not a valid PNG.
DecodedPng DecodePng(const std::vector<std::uint8_t>& file);

}  // namespace qb::test

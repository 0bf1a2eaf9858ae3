// The rows of a PNG as they are inflated, for the check of the export: each unfiltered
// (UnfilterRow), its pixels turned into red, green and blue and fed to the pixels' digest.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/pixel_digest.h"

namespace qb {

class PngPixelRows {
 public:
  // channels: 1 (grey or indexed, 1 to 8 bits), 3 (RGB) or 4 (RGBA), at 8 bits but for the
  // first; palette: R, G, B a entry, empty for grey.
  PngPixelRows(std::size_t width, std::size_t height, unsigned depth, unsigned channels,
               const std::vector<std::uint8_t>& palette);

  // The inflated bytes of every row: filter byte then row, each undone in place.
  static std::uint64_t InflatedBytes(std::uint64_t width, std::uint64_t height, unsigned depth,
                                     unsigned channels);

  // Inflated bytes in pieces of any size; false with the problem when a row cannot be undone or
  // the bytes go on past the last row.
  bool Take(const std::uint8_t* data, std::size_t size, std::string& problem);
  // All of the image's inflated bytes at once (InflatedBytes of them), undone where they lie.
  bool TakeWhole(std::uint8_t* data, std::string& problem);

  std::size_t Done() const { return done_; }
  std::uint32_t Digest() const { return digest_.Value(); }

 private:
  // Undoes a row (its filter byte first) given the one above, digests its pixels.
  bool EndRow(std::uint8_t* filtered, const std::uint8_t* above, std::string& problem);
  // Digests an undone row's pixels.
  bool RowPixels(const std::uint8_t* r, std::string& problem);
  bool IndexedRow(const std::uint8_t* r, std::string& problem);

  std::size_t width_, height_;
  unsigned depth_, channels_;
  std::size_t bpp_, rowBytes_;
  const std::vector<std::uint8_t>& palette_;
  // An indexed row's colours: each entry's bytes R, G, B and a fourth, kBeyond past the end.
  static constexpr std::uint8_t kBeyond = 1;
  std::array<std::uint32_t, 256> colours_{};
  std::vector<std::uint8_t> rows_[2];  // a row being filled, and the one above it
  std::vector<std::uint8_t> zeros_;    // above the first row
  std::vector<std::uint8_t> rgb_;      // a row's pixels as R, G, B (and a byte to spare)
  int current_ = 0;
  std::size_t filled_ = 0, done_ = 0;
  PixelDigestBuilder digest_;
};

}  // namespace qb

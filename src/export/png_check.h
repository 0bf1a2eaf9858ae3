// The pixels a PNG file decodes to, for the check of the export: its chunks and their CRCs, the
// image data inflated and unfiltered, and the pixels' digest (see PixelDigest). The file is taken
// in pieces as its Base64 is decoded, so no PNG is held whole.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/png_pixel_rows.h"

namespace qb {

struct PngPixels {
  bool ok = false;
  std::uint32_t digest = 0;
  std::string problem;  // why it does not decode, when not ok
};

// The memory the check's threads may hold between them for PNGs inflated whole.
class WholeImageBudget {
 public:
  explicit WholeImageBudget(std::size_t bytes) : left_(bytes) {}
  bool Take(std::size_t bytes);
  void Give(std::size_t bytes) { left_ += bytes; }

 private:
  std::atomic<std::size_t> left_;
};

// About 64 MiB: under the run's peak memory target with its other buffers, and room for the
// image data of several large screenshots at once.
inline constexpr std::size_t kWholeImageBytes = std::size_t{64} << 20;

// What one thread keeps from one PNG to the next: the image data of a PNG and the bytes it
// inflates to, when the build has libdeflate and the budget has room, so the whole image inflates
// in one call into memory that is used again (on screens' filtered rows a fifth to a third faster
// than zlib, no new pages to fault in for each image, and the rows undone where they lie);
// otherwise, and when that fails, zlib inflates the data as it comes.
class PngScratch {
 public:
  explicit PngScratch(WholeImageBudget& budget) : budget_(budget) {}
  ~PngScratch();
  PngScratch(const PngScratch&) = delete;
  PngScratch& operator=(const PngScratch&) = delete;

  // Room for this many bytes of each; false (and none) when the budget cannot give it.
  bool Room(std::size_t compressed, std::size_t inflated);
  std::uint8_t* Compressed() { return compressed_.get(); }
  std::size_t CompressedRoom() const { return compressedRoom_; }
  std::uint8_t* Inflated() { return inflated_.get(); }
  std::vector<std::uint8_t>& ZlibOut() { return zlibOut_; }
  std::size_t Held() const { return compressedRoom_ + inflatedRoom_; }  // of the budget
  static bool CanInflateWhole();

 private:
  WholeImageBudget& budget_;
  std::unique_ptr<std::uint8_t[]> compressed_, inflated_;
  std::size_t compressedRoom_ = 0, inflatedRoom_ = 0;
  std::vector<std::uint8_t> zlibOut_;
};

// Non-interlaced PNGs of 8 bits a channel or indexed ones of 1 to 8 bits (what the export
// writes), taken in pieces; what they decode to, and every problem, is the same whatever the
// pieces and whether the data inflates whole or as it comes.
class PngPixelReader {
 public:
  explicit PngPixelReader(PngScratch& scratch);
  ~PngPixelReader();
  PngPixelReader(const PngPixelReader&) = delete;
  PngPixelReader& operator=(const PngPixelReader&) = delete;

  void Feed(const std::uint8_t* data, std::size_t size);
  PngPixels Finish();

 private:
  struct Zlib;
  enum class Stage { Signature, Head, Body, Ended, Failed };
  void EndHead();
  void EndChunk();
  void TakeIdat(const std::uint8_t* data, std::size_t size);
  // The image data inflated as it comes, as far as it is given.
  void Stream(const std::uint8_t* data, std::size_t size);
  // Turns to inflating as the data comes, with the whole data held so far.
  void StopWhole();
  void Fail(std::string why);

  PngScratch& scratch_;
  Stage stage_ = Stage::Signature;
  std::uint8_t head_[8] = {};
  std::size_t headFilled_ = 0;
  std::uint32_t length_ = 0, crc_ = 0;
  char type_[4] = {};
  std::size_t bodyFilled_ = 0;
  std::uint8_t tail_[4] = {};
  std::size_t tailFilled_ = 0;
  std::vector<std::uint8_t> body_;  // the chunk's body, but for image data held whole
  bool whole_ = false;              // the image data goes to the scratch, to inflate at the end
  std::size_t wholeChecked_ = 0;    // of it, the bytes of chunks whose CRC was right
  std::size_t wholeHeld_ = 0;
  bool header_ = false, indexed_ = false;
  std::uint32_t width_ = 0, height_ = 0;
  unsigned depth_ = 0, channels_ = 0;
  std::vector<std::uint8_t> palette_;
  std::unique_ptr<PngPixelRows> rows_;
  std::unique_ptr<Zlib> zlib_;
  std::string problem_;
};

// A PNG in one piece.
PngPixels DecodePngPixels(const std::uint8_t* data, std::size_t size);

}  // namespace qb

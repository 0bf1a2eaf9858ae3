/*
 * Decodes a PNG to check it: Feed splits the bytes into signature, chunk heads, bodies and CRCs,
 * whatever the sizes of its pieces, and Finish gives the digest of the pixels or the problem
 * found. EndHead chooses at the first IDAT whether the image data is gathered in the PngScratch,
 * to be inflated in one call by Finish, or passed chunk by chunk to zlib through Stream. A chunk
 * takes effect in EndChunk, once its CRC has matched. Both ways end in PngPixelRows, which undoes
 * the filters and makes the digest. Finish comes once, after the last Feed.
 */
#include "export/png_check.h"

#include <zlib.h>
#ifdef QB_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>

#include "image/checksums.h"

namespace qb {

namespace {

// Each byte is widened before the shift, as a top byte of 128 or more shifted by 24 would not fit
// an int. The bytes 0, 0, 1, 44 give 300.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

bool Named(const char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Held in steps, so that images of about one size use the same memory.
std::size_t Rounded(std::size_t bytes) {
  // 1 byte takes 1 MiB, 1 MiB and 1 byte take 2 MiB, and 0 stays 0.
  constexpr std::size_t kStep = std::size_t{1} << 20;
  return (bytes + kStep - 1) / kStep * kStep;
}

}  // namespace

// Takes all of the bytes or none. When another thread changes the count in between, the exchange
// fails and loads the new count into left, so the test is made again and the count cannot wrap
// below zero.
bool WholeImageBudget::Take(std::size_t bytes) {
  std::size_t left = left_.load();
  do {
    if (left < bytes) return false;
  } while (!left_.compare_exchange_weak(left, left - bytes));
  return true;
}

PngScratch::~PngScratch() { budget_.Give(compressedRoom_ + inflatedRoom_); }

bool PngScratch::CanInflateWhole() {
#ifdef QB_HAVE_LIBDEFLATE
  return true;
#else
  return false;
#endif
}

// The rooms only grow, and just the growth is taken from the budget: with 1 MiB and 2 MiB held,
// asking for 3 MiB and 1 MiB takes 2 MiB more. A buffer that grows loses its contents, so this is
// called before any image data is held.
bool PngScratch::Room(std::size_t compressed, std::size_t inflated) {
  if (!CanInflateWhole()) return false;
  compressed = std::max(compressedRoom_, Rounded(compressed));
  inflated = std::max(inflatedRoom_, Rounded(inflated));
  const std::size_t more = compressed - compressedRoom_ + inflated - inflatedRoom_;
  if (more > 0 && !budget_.Take(more)) return false;
  // Not zeroed: only what is written is read.
  if (compressed > compressedRoom_) compressed_.reset(new std::uint8_t[compressed]);
  if (inflated > inflatedRoom_) inflated_.reset(new std::uint8_t[inflated]);
  compressedRoom_ = compressed;
  inflatedRoom_ = inflated;
  return true;
}

// The zlib state of one image. The status of the last inflate lasts from one Stream call to the
// next, and inflateEnd runs only after inflateInit succeeded.
struct PngPixelReader::Zlib {
  z_stream z{};
  bool started = false;
  int status = Z_OK;
  ~Zlib() {
    if (started) inflateEnd(&z);
  }
};

PngPixelReader::PngPixelReader(PngScratch& scratch) : scratch_(scratch) {}

PngPixelReader::~PngPixelReader() = default;

// Each pass gives the bytes to the part of the file being filled: the 8 bytes of signature or
// head, the body, or the 4 bytes of CRC. A chunk of length 0 goes straight from its head to its
// CRC. Bytes after IEND or after a failure are ignored.
void PngPixelReader::Feed(const std::uint8_t* data, std::size_t size) {
  while (size > 0 && stage_ != Stage::Ended && stage_ != Stage::Failed) {
    std::size_t take = 0;
    if (stage_ == Stage::Signature || stage_ == Stage::Head) {
      take = std::min(size, sizeof head_ - headFilled_);
      std::memcpy(head_ + headFilled_, data, take);
      headFilled_ += take;
      if (headFilled_ == sizeof head_) {
        headFilled_ = 0;
        if (stage_ == Stage::Head) {
          EndHead();
        } else if (std::memcmp(head_, kSignature, sizeof kSignature) != 0) {
          Fail("it is no PNG file");
        } else {
          stage_ = Stage::Head;
        }
      }
    } else if (bodyFilled_ < length_) {
      take = static_cast<std::size_t>(std::min<std::uint64_t>(size, length_ - bodyFilled_));
      crc_ = image::checksum::Crc32(crc_, data, take);
      bodyFilled_ += take;
      if (Named(type_, "IDAT")) {
        TakeIdat(data, take);
      } else if (Named(type_, "IHDR") || Named(type_, "PLTE")) {
        // Bodies of other chunk types count for the CRC but are not kept.
        body_.insert(body_.end(), data, data + take);
      }
    } else {
      take = std::min(size, sizeof tail_ - tailFilled_);
      std::memcpy(tail_ + tailFilled_, data, take);
      tailFilled_ += take;
      if (tailFilled_ == sizeof tail_) {
        if (BigEndian32(tail_) != crc_) {
          Fail("the CRC of its " + std::string(type_, 4) + " chunk is wrong");
        } else {
          EndChunk();
        }
      }
    }
    data += take;
    size -= take;
  }
}

void PngPixelReader::EndHead() {
  length_ = BigEndian32(head_);
  std::memcpy(type_, head_ + 4, 4);
  // The CRC of a chunk covers its type and body but not its length, so it starts here with the
  // type.
  crc_ = image::checksum::Crc32(0, head_ + 4, 4);
  bodyFilled_ = 0;
  tailFilled_ = 0;
  body_.clear();
  stage_ = Stage::Body;
  // The first image data of an image whose size is known: inflated whole at the end when the
  // scratch has room for it (deflate grows no data by more than a few bytes a block).
  if (Named(type_, "IDAT") && header_ && !rows_ && !whole_) {
    // The byte more than the rows need lets Finish notice data that inflates to too much. For 100
    // by 50 pixels of RGB that is 50 * 301 + 1 = 15051 bytes, with room for 15051 + 235 + 4096 =
    // 19382 compressed ones.
    const std::uint64_t inflated =
        PngPixelRows::InflatedBytes(width_, height_, depth_, channels_) + 1;
    const std::uint64_t compressed = inflated + inflated / 64 + 4096;
    whole_ =
        compressed < std::numeric_limits<std::size_t>::max() / 2 &&
        scratch_.Room(static_cast<std::size_t>(compressed), static_cast<std::size_t>(inflated));
  }
}

void PngPixelReader::TakeIdat(const std::uint8_t* data, std::size_t size) {
  // More compressed data than the room foresaw is no error: StopWhole hands the checked chunks to
  // zlib and moves the unfinished one to body_, where this piece then joins it.
  if (whole_ && scratch_.CompressedRoom() - wholeHeld_ < size) StopWhole();
  if (stage_ == Stage::Failed) return;
  if (whole_) {
    std::memcpy(scratch_.Compressed() + wholeHeld_, data, size);
    wholeHeld_ += size;
  } else {
    body_.insert(body_.end(), data, data + size);
  }
}

void PngPixelReader::EndChunk() {
  // Set first, so that a Fail or the IEND below can replace it.
  stage_ = Stage::Head;
  if (Named(type_, "IHDR")) {
    if (body_.size() != 13) return Fail("its header is not 13 bytes");
    const std::uint8_t* body = body_.data();
    width_ = BigEndian32(body);
    height_ = BigEndian32(body + 4);
    depth_ = body[8];
    const unsigned colour = body[9];
    indexed_ = colour == 3;
    if (body[12] != 0) return Fail("it is interlaced, which the export never writes");
    // 0 stands for a colour type that is refused, grey with alpha among them. Grey and indexed
    // images may have 1 to 8 bits, the others exactly 8.
    channels_ = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 6 ? 4 : 0;
    if (channels_ == 0 || (colour != 3 && colour != 0 && depth_ != 8) || depth_ == 0 || depth_ > 8)
      return Fail("its colour type " + std::to_string(colour) + " at " + std::to_string(depth_) +
                  " bits is not one the export writes");
    header_ = true;
  } else if (Named(type_, "PLTE")) {
    // PngPixelRows keeps a reference to palette_, which must therefore stay as it is once rows_
    // exists.
    if (!rows_) palette_ = body_;  // one after the image data began changes nothing
  } else if (Named(type_, "IDAT")) {
    if (!header_) return Fail("its image data comes before its header");
    if (!rows_) {
      if (indexed_ && palette_.empty()) return Fail("it is indexed but has no palette");
      rows_ = std::make_unique<PngPixelRows>(width_, height_, depth_, channels_, palette_);
    }
    if (whole_) {
      // Bytes of the scratch up to here may be inflated; those beyond belong to a chunk whose CRC
      // is still to come.
      wholeChecked_ = wholeHeld_;
    } else {
      Stream(body_.data(), body_.size());
    }
  } else if (Named(type_, "IEND")) {
    stage_ = Stage::Ended;
  }
}

// Needs rows_, and whole_ already off, since a Fail from here would otherwise stream the held data
// again. Bytes after the end of the zlib stream are ignored.
void PngPixelReader::Stream(const std::uint8_t* data, std::size_t size) {
  if (!zlib_) {
    zlib_ = std::make_unique<Zlib>();
    if (inflateInit(&zlib_->z) != Z_OK) return Fail("zlib cannot be started");
    zlib_->started = true;
  }
  z_stream& z = zlib_->z;
  std::vector<std::uint8_t>& out = scratch_.ZlibOut();
  if (out.empty()) out.resize(std::size_t{1} << 16);
  std::string problem;
  while (size > 0 && zlib_->status != Z_STREAM_END) {
    // avail_in is a uInt, narrower than size_t on 64-bit platforms, so the input goes in steps of
    // at most 1 GiB.
    const auto given = static_cast<uInt>(std::min<std::size_t>(size, std::size_t{1} << 30));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = given;
    while (z.avail_in > 0 && zlib_->status != Z_STREAM_END) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      zlib_->status = inflate(&z, Z_NO_FLUSH);
      if (zlib_->status != Z_OK && zlib_->status != Z_STREAM_END)
        return Fail(
            "its image data does not inflate (zlib: " + std::string(z.msg ? z.msg : "error") + ")");
      if (!rows_->Take(out.data(), out.size() - z.avail_out, problem)) return Fail(problem);
    }
    data += given;
    size -= given;
  }
}

void PngPixelReader::StopWhole() {
  whole_ = false;
  // What came of the chunk being read waits for its CRC.
  body_.assign(scratch_.Compressed() + wholeChecked_, scratch_.Compressed() + wholeHeld_);
  // Without rows_ the first IDAT is still being read, so no chunk has been checked and there is
  // nothing to inflate yet.
  if (rows_) Stream(scratch_.Compressed(), wholeChecked_);
}

void PngPixelReader::Fail(std::string why) {
  if (stage_ == Stage::Failed) return;
  // The image data whose chunks were read before inflates first, as it would have as it came,
  // so that its own problem, when it has one, is the one told.
  if (whole_) {
    // Turned off before Stream, whose own failure comes back into this method and must then simply
    // be recorded.
    whole_ = false;
    if (rows_) Stream(scratch_.Compressed(), wholeChecked_);
    if (stage_ == Stage::Failed) return;
  }
  problem_ = std::move(why);
  stage_ = Stage::Failed;
}

// The tests run from the earliest stage on, and Fail keeps the first problem. Only a file whose
// IEND was read gets past them; one that stops between two chunks is also told as ending inside a
// chunk.
PngPixels PngPixelReader::Finish() {
  if (stage_ == Stage::Signature) Fail("it is no PNG file");
  if (stage_ == Stage::Head || stage_ == Stage::Body) Fail("it ends inside a chunk");
  if (stage_ != Stage::Failed && !rows_) Fail("it holds no image data");
  if (stage_ == Stage::Failed) return PngPixels{false, 0, problem_};
#ifdef QB_HAVE_LIBDEFLATE
  if (whole_) {
    whole_ = false;
    const std::size_t expected =
        static_cast<std::size_t>(PngPixelRows::InflatedBytes(width_, height_, depth_, channels_));
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::size_t actual = 0;
    // Success alone is not enough: a valid stream may hold too few bytes, or the one byte too many
    // that the room allows, so the size must match exactly.
    const bool inflated =
        d != nullptr &&
        libdeflate_zlib_decompress(d, scratch_.Compressed(), wholeChecked_, scratch_.Inflated(),
                                   expected + 1, &actual) == LIBDEFLATE_SUCCESS &&
        actual == expected;
    if (d != nullptr) libdeflate_free_decompressor(d);
    std::string problem;
    if (inflated && rows_->TakeWhole(scratch_.Inflated(), problem))
      return PngPixels{true, rows_->Digest(), {}};
    // Anything amiss is told as zlib, given the data as it came, tells it.
    rows_ = std::make_unique<PngPixelRows>(width_, height_, depth_, channels_, palette_);
    Stream(scratch_.Compressed(), wholeChecked_);
    if (stage_ == Stage::Failed) return PngPixels{false, 0, problem_};
  }
#endif
  if (!zlib_) Stream(nullptr, 0);
  if (!zlib_) return PngPixels{false, 0, problem_};
  // What zlib still holds once the input is all given.
  z_stream& z = zlib_->z;
  std::vector<std::uint8_t>& out = scratch_.ZlibOut();
  std::string problem;
  // Skipped when the stream has already ended. Otherwise the last output buffer may have been full
  // with more to come, although no input is left.
  while (zlib_->status == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    zlib_->status = inflate(&z, Z_FINISH);
    if (!rows_->Take(out.data(), out.size() - z.avail_out, problem))
      return PngPixels{false, 0, problem};
  }
  if (zlib_->status != Z_STREAM_END)
    return PngPixels{false, 0, "its image data ends before the zlib stream does"};
  // A stream can end properly and still be short of rows; too many rows were refused by Take.
  if (rows_->Done() != height_)
    return PngPixels{false, 0,
                     "its image data ends after " + std::to_string(rows_->Done()) + " of " +
                         std::to_string(height_) + " rows"};
  return PngPixels{true, rows_->Digest(), {}};
}

PngPixels DecodePngPixels(const std::uint8_t* data, std::size_t size) {
  // Destroyed in reverse order: the scratch gives its room back to a budget that still exists, and
  // the reader goes before the scratch it refers to.
  WholeImageBudget budget(kWholeImageBytes);
  PngScratch scratch(budget);
  PngPixelReader reader(scratch);
  reader.Feed(data, size);
  return reader.Finish();
}

}  // namespace qb

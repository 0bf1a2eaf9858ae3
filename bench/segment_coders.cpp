// Each segment's coders side by side, on the bitmaps of BMP files: the segments are cut, looked
// at and filtered as BitmapToPng does, then every coder compresses every segment (the best of
// three times). Prints, per content the look gave, the segments' scanline bytes, and for each
// coder its MB/s of scanline bytes and its output against libdeflate level 1's; then the time of
// the look, of the filters and of the final-block walk the libdeflate path needs.
//
// Usage: segment_coders BMP_FILE...
#include <libdeflate.h>
#include <zlib.h>
#if QB_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "image/deflate_runs.h"
#include "image/deflate_tail.h"
#include "image/images.h"
#include "image/png_content.h"
#include "image/png_idat.h"
#include "image/png_rows.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Coder = std::function<std::size_t(const Bytes&)>;

// The steady clock never runs backwards, so a change of the system time during a run can't make an
// interval negative.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The best of three runs of f, in seconds.
template <typename F>
double Best(F&& f) {
  // Larger than a run will take, so the first run replaces it. As f is called three times, it has
  // to overwrite its results rather than add to them, or the callers would count them threefold.
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double start = Now();
    f();
    best = std::min(best, Now() - start);
  }
  return best;
}

// The bound leaves room for the worst case, so compression can't fail for want of space. On return
// out still has the bound's size: just the returned count says how many of its bytes are the
// stream.
std::size_t Libdeflate(libdeflate_compressor* c, const Bytes& in, Bytes& out) {
  out.resize(libdeflate_deflate_compress_bound(c, in.size()));
  return libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size());
}

// A window of -15 asks for raw deflate, without zlib's header and checksum, so the sizes compare
// with those of libdeflate's raw streams. The state is set up and freed within each call, and so
// is part of the time measured.
std::size_t Zlib(int level, int strategy, const Bytes& in, Bytes& out) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
  // With at least deflateBound's room, a single call with Z_FINISH writes the whole stream, and no
  // loop over output buffers is needed.
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  ::deflate(&z, Z_FINISH);
  const std::size_t n = out.size() - z.avail_out;
  deflateEnd(&z);
  return n;
}

#if QB_HAVE_ISAL
std::size_t Isal(int level, const Bytes& in, Bytes& out) {
  // Made on the first call and kept for later ones, so the best of three leaves its allocation
  // out. Calls share it and must not overlap.
  static std::vector<std::uint8_t> buf(ISAL_DEF_LVL3_EXTRA_LARGE);
  isal_zstream z;
  isal_deflate_init(&z);
  // The level and its buffer are set after isal_deflate_init, which resets the stream's fields to
  // their defaults.
  z.level = level;
  z.level_buf = buf.data();
  z.level_buf_size = static_cast<std::uint32_t>(buf.size());
  z.end_of_stream = 1;
  z.flush = NO_FLUSH;
  // An eighth more than the input and 1024 bytes on top: 8000 bytes of input get 8000 + 1000 +
  // 1024 = 10024 bytes of room.
  out.resize(in.size() + in.size() / 8 + 1024);
  z.next_in = const_cast<std::uint8_t*>(in.data());
  z.avail_in = static_cast<std::uint32_t>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<std::uint32_t>(out.size());
  isal_deflate(&z);
  return z.total_out;
}
#endif

struct Tally {
  double seconds = 0;
  std::size_t bytes = 0;
};

// The text is also the key under which main adds up sizes and times. Whatever is neither Flat nor
// Text falls under "photographic".
const char* Name(qb::image::png::Content c) {
  switch (c) {
    case qb::image::png::Content::Flat:
      return "flat";
    case qb::image::png::Content::Text:
      return "text";
    default:
      return "photographic";
  }
}

}  // namespace

int main(int argc, char** argv) {
  namespace img = qb::image;
  // Shared by the zlib, ISA-L and run coders, which run one after another and each overwrite it.
  Bytes out;
  std::map<int, libdeflate_compressor*> ld;
  // One compressor per level serves all the segments, so the cost of allocating it is in no
  // measured time.
  for (int level : {1, 2, 3, 4, 6}) ld[level] = libdeflate_alloc_compressor(level);
  img::deflate::RunCoder runs;
  std::vector<std::pair<std::string, Coder>> coders;
  coders.reserve(16);  // the libdeflate levels, zlib's and ISA-L's, the run coder
  for (auto& [level, c] : ld) {
    coders.emplace_back("libdeflate " + std::to_string(level), [c = c](const Bytes& in) {
      Bytes o;
      return Libdeflate(c, in, o);
    });
  }
  coders.emplace_back("zlib 1",
                      [&](const Bytes& in) { return Zlib(1, Z_DEFAULT_STRATEGY, in, out); });
  coders.emplace_back("zlib rle", [&](const Bytes& in) { return Zlib(1, Z_RLE, in, out); });
  coders.emplace_back("zlib huffman",
                      [&](const Bytes& in) { return Zlib(1, Z_HUFFMAN_ONLY, in, out); });
#if QB_HAVE_ISAL
  for (int level : {1, 2}) {
    // The level is copied, since the loop variable is gone by the time the coder runs. What is
    // captured by reference lives until main ends.
    coders.emplace_back("isal " + std::to_string(level),
                        [&, level](const Bytes& in) { return Isal(level, in, out); });
  }
#endif
  coders.emplace_back("runs", [&](const Bytes& in) {
    // Emptied first, so that the size returned counts this run alone and not the runs before it.
    out.clear();
    runs.Compress(in.data(), in.size(), true, out);
    return out.size();
  });

  std::map<std::string, std::size_t> raw;
  std::map<std::string, std::map<std::string, Tally>> tally;
  std::map<std::string, double> look, filter, walk;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const img::Bitmap b = img::LoadBitmapFromMemory(file.data(), file.size());
    const img::png::RowFormat format = img::png::RowFormatOf(b);
    const auto width = static_cast<std::size_t>(b.width);
    // Bytes from one row of pixels to the next, without padding: a row 100 pixels wide takes 100
    // bytes when indexed, else 300.
    const std::size_t rowBytes = format.indexed ? width : width * 3;
    // A PNG scanline starts with a byte naming its filter, hence one more than the row's own
    // bytes.
    const std::size_t lineBytes = format.rowBytes + 1;
    // A line longer than kSegmentBytes divides to 0. Without the least of 1 the loop below would
    // never advance.
    const std::size_t perSegment = std::max<std::size_t>(1, img::png::kSegmentBytes / lineBytes);
    Bytes sample, scanlines;
    for (std::size_t first = 0; first < static_cast<std::size_t>(b.height); first += perSegment) {
      // The last segment takes the rows that are left: 250 rows at 100 per segment are cut into
      // 100, 100 and 50.
      const std::size_t rows = std::min(perSegment, static_cast<std::size_t>(b.height) - first);
      const std::uint8_t* top = b.pixels.data() + first * rowBytes;
      const std::uint8_t* above = first == 0 ? nullptr : top - rowBytes;
      img::png::Content content{};
      const double lookTime = Best(
          [&] { content = img::png::SegmentContent(format, width, top, above, rows, sample); });
      const std::string key = Name(content);
      look[key] += lookTime;
      const img::png::RowFilter f = img::png::PlanFor(format, content).filter;
      scanlines.resize(rows * lineBytes);
      filter[key] += Best([&] {
        for (std::size_t r = 0; r < rows; ++r) {
          const std::uint8_t* row = top + r * rowBytes;
          // Just the bitmap's first row has none above it. The first row of a later segment is
          // filtered against the last row of the segment before, so the segments' scanlines join
          // into one image.
          img::png::WriteScanline(format, width, row, first + r == 0 ? nullptr : row - rowBytes, f,
                                  scanlines.data() + r * lineBytes);
        }
      });
      // Counted once per segment, although each step runs three times: the times added up are
      // those of one run too.
      raw[key] += scanlines.size();
      for (const auto& named : coders) {
        const auto& coder = named.second;  // a name of its own: a lambda may not take a binding
        std::size_t n = 0;
        tally[key][named.first].seconds += Best([&] { n = coder(scanlines); });
        tally[key][named.first].bytes += n;
      }
      Bytes stream;
      // Libdeflate first grows stream to the bound, then the outer resize cuts it to the bytes
      // written, so the walk below sees the stream and nothing after it.
      stream.resize(Libdeflate(ld[1], scanlines, stream));
      walk[key] += Best([&] { (void)img::deflate::FindFinalBlock(stream.data(), stream.size()); });
    }
  }
  for (const auto& [key, coderTally] : tally) {
    // Megabytes of 1,000,000 bytes: 5,000,000 bytes of scanlines in 0.01 s print as 5.0 MB and 500
    // MB/s.
    const double mb = static_cast<double>(raw[key]) / 1e6;
    std::printf(
        "%s: %.1f MB of scanlines; look %.0f MB/s, filter %.0f MB/s, final-block walk %.0f MB/s\n",
        key.c_str(), mb, mb / look[key], mb / filter[key], mb / walk[key]);
    // The key must match the name built for level 1 above, or at() throws.
    const double base = static_cast<double>(coderTally.at("libdeflate 1").bytes);
    // Going through coders prints them in the order they were added, where the map would sort them
    // by name.
    for (const auto& [name, t] : coders) {
      (void)t;
      const Tally& v = coderTally.at(name);
      // With 1,000,000 bytes of scanlines and 400,000 from libdeflate 1, a coder that wrote
      // 500,000 shows 1.250 and 0.500.
      std::printf("  %-14s %8.1f MB/s  bytes %6.3f  (%.3f of raw)\n", name.c_str(), mb / v.seconds,
                  static_cast<double>(v.bytes) / base,
                  static_cast<double>(v.bytes) / static_cast<double>(raw[key]));
    }
  }
  for (auto& [level, c] : ld) libdeflate_free_compressor(c);
  return 0;
}

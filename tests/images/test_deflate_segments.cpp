// Deflate in segments: finding the final block of a stream, unmarking it, and segments made
// apart that join into one stream which zlib inflates to the data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <string>

#include "image/deflate_runs.h"
#include "image/deflate_tail.h"
#include "image/huffman_code.h"
#include "image/segment_compressor.h"

namespace qb::image {
namespace {

// Data of several kinds: text-like, noisy, runs, incompressible, and skewed (a few bytes very
// often, many seldom, which gives Huffman codes of up to 15 bits).
std::vector<std::uint8_t> Sample(int kind, std::size_t n) {
  std::vector<std::uint8_t> d(n);
  // The seed is fixed, so a kind and size give the same bytes on each call and a failure can be
  // repeated.
  std::uint32_t s = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    s = s * 1103515245u + 12345u;
    const auto r = static_cast<std::uint8_t>(s >> 16);
    // Kind 0 adds one to the letter at each 97th place, so the 20-letter phrase does not repeat
    // exactly. Kind 2 gives runs of 300 equal bytes, longer than the 258 of deflate's longest
    // match. In kind 4 each further trailing zero of s is half as likely, which makes the skew.
    // The set top bit holds the count to 31, so the largest value is 31 * 8 + 7 = 255 and fits a
    // byte.
    d[i] = kind == 0   ? static_cast<std::uint8_t>("the quick brown fox "[i % 20] + (i % 97 == 0))
           : kind == 1 ? static_cast<std::uint8_t>(r & 3)
           : kind == 2 ? static_cast<std::uint8_t>(i / 300)
           : kind == 3 ? r
                       : static_cast<std::uint8_t>(std::countr_zero(s | 0x80000000u) * 8 + (r & 7));
  }
  return d;
}

// A complete raw deflate stream made by zlib with the given level and strategy.
std::vector<std::uint8_t> ZlibRaw(const std::vector<std::uint8_t>& data, int level, int strategy) {
  // Zeroed fields leave the allocator pointers null, which tells zlib to use its own. The window
  // bits of -15 ask for raw deflate, with no zlib header or checksum around the blocks.
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
  // The bound is asked for after the init, so that it fits the level and strategy set there. One
  // call with Z_FINISH reaches Z_STREAM_END only if the whole output has room.
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(::deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// Inflates a raw deflate stream; empty when zlib finds it broken or not ended.
std::optional<std::vector<std::uint8_t>> Inflate(const std::vector<std::uint8_t>& stream,
                                                 std::size_t size) {
  z_stream z{};
  inflateInit2(&z, -15);
  // The spare byte keeps next_out non-null when no data is expected, as inflate refuses a null
  // output pointer. It also lets one byte too many show up in the comparison.
  std::vector<std::uint8_t> out(size + 1);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  // Input left over means that a final block came before the end of the bytes, as when a segment
  // in the middle still has its final bit set. The optional keeps such a failure apart from a
  // stream that rightly holds no data.
  if (result != Z_STREAM_END || z.avail_in != 0) return std::nullopt;
  return out;
}

// Settings that lead zlib to different kinds of block: level 0 stores the data, Z_FIXED keeps to
// the fixed codes, and the others differ in how they look for matches.
struct Maker {
  const char* name;
  int level, strategy;
};
const Maker kMakers[] = {{"stored", 0, Z_DEFAULT_STRATEGY},   {"fixed", 6, Z_FIXED},
                         {"dynamic", 6, Z_DEFAULT_STRATEGY},  {"fast", 1, Z_DEFAULT_STRATEGY},
                         {"huffman only", 6, Z_HUFFMAN_ONLY}, {"runs", 6, Z_RLE}};

TEST(DeflateTail, FinalBlockEndsWhereTheStreamEnds) {
  for (const Maker& m : kMakers) {
    for (int kind = 0; kind < 5; ++kind) {
      for (std::size_t n : {0u, 1u, 5000u, 300000u}) {
        SCOPED_TRACE(std::string(m.name) + " kind " + std::to_string(kind) + " size " +
                     std::to_string(n));
        const auto stream = ZlibRaw(Sample(kind, n), m.level, m.strategy);
        const auto last = deflate::FindFinalBlock(stream.data(), stream.size());
        ASSERT_TRUE(last.has_value());
        // endBit counts bits, and the last byte may be only partly used, so the division rounds
        // up. The empty stream with fixed codes has a 3-bit header and a 7-bit end code: 10 bits,
        // (10 + 7) / 8 = 2 bytes.
        EXPECT_EQ((last->endBit + 7) / 8, stream.size());
        EXPECT_LT(last->headerBit, last->endBit);
        // Deflate fills each byte from its lowest bit, and a block's first header bit is the final
        // flag. A headerBit of 10 is thus bit 2 of byte 1, mask 4.
        EXPECT_NE(stream[last->headerBit / 8] & (1u << (last->headerBit % 8)), 0)
            << "the final-block bit is set";
      }
    }
  }
}

TEST(DeflateTail, BrokenStreamsAreNotWalked) {
  const auto good = ZlibRaw(Sample(0, 50000), 6, Z_DEFAULT_STRATEGY);
  // Nothing at all, a single byte, half the stream, and the stream without its last byte, where
  // only the end of the final block is lost.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, good.size() / 2, good.size() - 1}) {
    const std::vector<std::uint8_t> shorter(good.begin(),
                                            good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(deflate::FindFinalBlock(shorter.data(), shorter.size()).has_value()) << cut;
  }
  const std::vector<std::uint8_t> reservedType{0x07, 0, 0, 0};  // final block of type 3
  EXPECT_FALSE(deflate::FindFinalBlock(reservedType.data(), reservedType.size()).has_value());
  // A final stored block whose length is 5 and whose complement field is 0 instead of 0xFFFA.
  const std::vector<std::uint8_t> badStoredLength{0x01, 0x05, 0x00, 0x00, 0x00};
  EXPECT_FALSE(deflate::FindFinalBlock(badStoredLength.data(), badStoredLength.size()).has_value());
  // A stream that cannot be walked must come back untouched along with the false result.
  std::vector<std::uint8_t> unchanged = badStoredLength;
  EXPECT_FALSE(deflate::MakeJoinable(unchanged));
  EXPECT_EQ(unchanged, badStoredLength);
}

TEST(DeflateTail, JoinedStreamsInflateToTheJoinedData) {
  for (const Maker& m : kMakers) {
    SCOPED_TRACE(m.name);
    std::vector<std::uint8_t> joined, whole;
    for (int part = 0; part < 5; ++part) {
      const auto data = Sample(part % 4, 1000 + 20011 * static_cast<std::size_t>(part));
      auto stream = ZlibRaw(data, m.level, m.strategy);
      // The last part keeps its final bit, as the joined stream needs exactly one final block, at
      // its end. The parts are appended as bytes, so a joinable part has to end on a byte
      // boundary.
      if (part < 4) {
        ASSERT_TRUE(deflate::MakeJoinable(stream));
      }
      joined.insert(joined.end(), stream.begin(), stream.end());
      whole.insert(whole.end(), data.begin(), data.end());
    }
    EXPECT_EQ(Inflate(joined, whole.size()), whole);
  }
}

TEST(SegmentCompressor, SegmentsOfEitherBackendJoinIntoOneStream) {
  for (const auto backend : {deflate::Backend::Fastest, deflate::Backend::Zlib}) {
    SCOPED_TRACE(backend == deflate::Backend::Zlib ? "zlib" : "fastest");
    // Every search is given to every kind of data, so that each coder meets each kind, and
    // segments of different coders follow one another.
    for (int shift = 0; shift < 3; ++shift) {
      SCOPED_TRACE(shift);
      const auto compressor = deflate::MakeSegmentCompressor(backend);
      std::vector<std::uint8_t> stream, whole;
      for (int part = 0; part < 6; ++part) {
        // Part 2 is empty, so a segment without data also has to join with its neighbours.
        const auto data =
            Sample(part % 4, part == 2 ? 0 : 70001 * static_cast<std::size_t>(part + 1));
        // Over the three shifts each part meets the searches 0, 1 and 2: part 4 gets 1, then 2,
        // then 0.
        const auto search = static_cast<deflate::Search>((part + shift) % 3);
        compressor->Compress(data.data(), data.size(), search, part == 5, stream);
        whole.insert(whole.end(), data.begin(), data.end());
      }
      EXPECT_EQ(Inflate(stream, whole.size()), whole);
    }
  }
}

// Bytes with Fibonacci counts (byte k as often as the k-th Fibonacci number), mixed: the
// unlimited Huffman code of such counts is deeper than 15 bits.
std::vector<std::uint8_t> Fibonacci(std::size_t kinds) {
  std::vector<std::uint8_t> d;
  // The step moves the pair on without a third variable: b becomes a + b, then a becomes the old
  // b. The pairs run (1,1), (1,2), (2,3), (3,5).
  for (std::size_t k = 0, a = 1, b = 1; k < kinds; ++k, b = a + b, a = b - a)
    d.insert(d.end(), a, static_cast<std::uint8_t>(k * 7));
  std::uint32_t s = 7;
  // A shuffle from the end down, with a fixed seed. The shift by 8 drops the generator's low bits,
  // which repeat after short periods.
  for (std::size_t i = d.size(); i > 1; --i) {
    s = s * 1103515245u + 12345u;
    std::swap(d[i - 1], d[(s >> 8) % i]);
  }
  return d;
}

TEST(HuffmanCode, LengthsAreCompleteAndWithinTheLimit) {
  struct Case {
    std::vector<std::uint32_t> freq;
    unsigned maxBits;
  };
  std::vector<std::uint32_t> fib(30, 0);
  // Thirty such counts would give an unlimited code 29 bits deep, so both limits, 15 and 7, force
  // the lengths to be cut.
  for (std::size_t k = 0, a = 1, b = 1; k < fib.size(); ++k, b = a + b, a = b - a)
    fib[k] = static_cast<std::uint32_t>(a);
  std::vector<std::uint32_t> one(19, 0), none(19, 0), flat(286, 5);
  one[7] = 40;
  for (const Case& c : {Case{fib, 15}, Case{fib, 7}, Case{one, 7}, Case{none, 7}, Case{flat, 15}}) {
    std::vector<std::uint8_t> lengths(c.freq.size());
    deflate::HuffmanLengths(c.freq.data(), c.freq.size(), c.maxBits, lengths.data());
    double kraft = 0;
    std::size_t coded = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_LE(lengths[s], c.maxBits);
      // Checked one way only: a symbol that does not occur may still get a length, which the cases
      // with one symbol or none need to reach two codes.
      if (c.freq[s] != 0) {
        EXPECT_NE(lengths[s], 0) << s;
      }
      if (lengths[s] != 0) {
        kraft += std::ldexp(1.0, -lengths[s]);
        ++coded;
      }
    }
    // The sum of 2^-length is 1 just when the code leaves no bit pattern unused; two codes of one
    // bit give 1/2 + 1/2. These powers of two add up exactly in a double, so the comparison needs
    // no tolerance.
    EXPECT_EQ(kraft, 1.0);
    EXPECT_GE(coded, 2u);
  }
}

TEST(RunCoder, SegmentsJoinWithTheBackendsIntoOneStream) {
  std::vector<std::vector<std::uint8_t>> parts;
  // The sizes near 65535 lie on both sides of the most that one stored block can hold.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{65535},
                        std::size_t{65536}, std::size_t{65537}, std::size_t{200003}}) {
    for (int kind = 0; kind < 5; ++kind) parts.push_back(Sample(kind, n));
  }
  parts.push_back(Fibonacci(25));
  parts.push_back(std::vector<std::uint8_t>(100000, 9));  // one run after another
  std::vector<std::uint8_t> runs(1000, 0);
  // Runs of four: 0 0 0 0 1 1 1 1 2 2 2 2 and again. One literal and a match of three, deflate's
  // shortest, cover such a run.
  for (std::size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<std::uint8_t>(i / 4 % 3);
  parts.push_back(runs);  // runs of every length near the shortest
  for (const auto backend : {deflate::Backend::Fastest, deflate::Backend::Zlib}) {
    SCOPED_TRACE(backend == deflate::Backend::Zlib ? "zlib" : "fastest");
    const auto compressor = deflate::MakeSegmentCompressor(backend);
    deflate::RunCoder coder;
    std::vector<std::uint8_t> stream, whole;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const bool last = i + 1 == parts.size();
      // Two parts in three go to the run coder, the third to the backend, so the joins go both
      // ways. With 38 parts the last index is 37, and 37 % 3 = 1, so the backend ends this stream;
      // the loop at the end has the run coder end one.
      if (i % 3 == 1) {
        compressor->Compress(parts[i].data(), parts[i].size(), static_cast<deflate::Search>(i % 2),
                             last, stream);
      } else {
        coder.Compress(parts[i].data(), parts[i].size(), last, stream);
      }
      whole.insert(whole.end(), parts[i].begin(), parts[i].end());
    }
    EXPECT_EQ(Inflate(stream, whole.size()), whole);
  }
  // Alone, and each ending the stream.
  for (const auto& p : parts) {
    deflate::RunCoder coder;
    std::vector<std::uint8_t> stream;
    coder.Compress(p.data(), p.size(), true, stream);
    EXPECT_EQ(Inflate(stream, p.size()), p) << p.size();
  }
}

}  // namespace
}  // namespace qb::image

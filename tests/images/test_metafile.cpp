// Metafile images: recognising the two kinds, their sizes, and their bytes for the export.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "common/errors.h"
#include "common/le_fields.h"
#include "image/images.h"
#include "image/metafile.h"
#include "images/expect_invalid.h"
#include "images/metafile_builder.h"

namespace qb::image {
namespace {

// Builds small metafiles in memory, loads them, and compares their kind, size and exported bytes
// with values worked out by hand. The tests change one field of a builder's spec, or fill a
// Metafile directly to reach states that loading would not give. Load and ExpectInvalid take the
// bytes through the memory loader, so no files are involved.
Metafile Load(const std::vector<std::uint8_t>& bytes) {
  return LoadMetafileFromMemory(bytes.data(), bytes.size());
}

void ExpectInvalid(const std::vector<std::uint8_t>& bytes, const std::string& message) {
  test::ExpectInvalidImage([&] { Load(bytes); }, message);
}

TEST(EnhancedMetafile, KeepsItsBytesAndTheFrameSize) {
  test::EmfSpec s;
  // The edges are left, top, right and bottom in hundredths of a millimetre: 2440 - (-100) = 2540
  // wide and 1320 - 50 = 1270 high.
  s.frame = {-100, 50, 2440, 1320};
  const auto file = test::BuildEmf(s);
  const Metafile m = Load(file);
  EXPECT_EQ(m.kind, Metafile::Kind::Enhanced);
  EXPECT_EQ(m.bytes, file);
  EXPECT_EQ(m.widthHmm, 2540);
  EXPECT_EQ(m.heightHmm, 1270);
  EXPECT_EQ(MetafileToBytes(m), file);
}

TEST(EnhancedMetafile, BytesAfterTheStatedSizeAreNotPartOfIt) {
  test::EmfSpec s;
  s.trailing = 13;
  const auto file = test::BuildEmf(s);
  const auto bytes = MetafileToBytes(Load(file));
  ASSERT_EQ(bytes.size(), file.size() - 13);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.begin()));
}

TEST(EnhancedMetafile, FaultsOfTheHeaderRecord) {
  struct Case {
    std::function<void(test::EmfSpec&)> change;
    const char* message;
  };
  const Case cases[] = {
      {[](test::EmfSpec& s) { s.statedBytes = 200; },
       "shorter than its header states"},  // the file holds 108
      {[](test::EmfSpec& s) { s.headerSize = 80; }, "size 80"},
      {[](test::EmfSpec& s) { s.headerSize = 90; }, "size 90"},
      {[](test::EmfSpec& s) {
         // The stated size has to drop as well: a header of 100 bytes would fit in the 108 of the
         // file, but not in a metafile of 96.
         s.headerSize = 100;
         s.statedBytes = 96;
       },
       "larger than the metafile"},
      {[](test::EmfSpec& s) { s.signature = 0x464D4521; }, "neither"},
  };
  for (const Case& c : cases) {
    test::EmfSpec s;
    c.change(s);
    ExpectInvalid(test::BuildEmf(s), c.message);
  }
}

TEST(EnhancedMetafile, HeldBytesShorterThanStatedCannotBeConverted) {
  Metafile m = Load(test::BuildEmf({}));
  // Cut after loading, so the header states four bytes more than are held and the conversion has
  // to notice it by itself.
  m.bytes.resize(m.bytes.size() - 4);
  EXPECT_THROW(MetafileToBytes(m), InvalidImageError);
}

TEST(WindowsMetafile, PlaceableHeaderIsRewrittenAndTheRestCopied) {
  test::WmfSpec s;
  s.box = {10, 20, 106, 68};  // 96 x 48 units
  s.inch = 0;                 // read as 96
  const auto file = test::BuildWmf(s);
  const Metafile m = Load(file);
  EXPECT_EQ(m.kind, Metafile::Kind::Windows);
  // The 0 is kept as read; 96 stands in for it in the size, 96 * 2540 / 96 = 2540, and in the
  // header written below.
  EXPECT_EQ(m.resolution, 0);
  EXPECT_EQ(m.widthHmm, 2540);
  EXPECT_EQ(m.heightHmm, 1270);
  // The box is moved to the origin, so left and top are 0, right is 0x60 and bottom 0x30. The last
  // word is the XOR of the ten before it: 0xCDD7 ^ 0x9AC6 = 0x5711, and with 0x60, 0x30 and 0x60
  // that makes 0x5721.
  const std::vector<std::uint8_t> header{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0,    0x60,
                                         0,    0x30, 0,    0x60, 0, 0, 0, 0, 0, 0x21, 0x57};
  const auto bytes = MetafileToBytes(m);
  ASSERT_EQ(bytes.size(), file.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 22), header);
  EXPECT_TRUE(std::equal(bytes.begin() + 22, bytes.end(), file.begin() + 22));
}

TEST(WindowsMetafile, SizesRoundHalfAwayFromZero) {
  struct Case {
    std::array<std::int16_t, 4> box;
    std::uint16_t inch;
    std::int32_t widthHmm, heightHmm;
  };
  // The size is the box's extent * 2540 / inch, so one unit at 5080 per inch is exactly 0.5. The
  // negative extents show that halves go away from zero and not upwards.
  const Case cases[] = {
      {{0, 0, 9000, 4493}, 1440, 15875, 7925},  // 7925.15 -> 7925
      {{0, 0, 1, 3}, 5080, 1, 2},               // 0.5 -> 1, 1.5 -> 2
      {{0, 0, -1, -3}, 5080, -1, -2},           // -0.5 -> -1, -1.5 -> -2
      {{0, 0, 1, 1}, 96, 26, 26},               // 26.46 -> 26
      {{-8, -8, 1897, 684}, 575, 8415, 3057},   // 8415.13 -> 8415, 3056.83 -> 3057
  };
  for (const Case& c : cases) {
    test::WmfSpec s;
    s.box = c.box;
    s.inch = c.inch;
    const Metafile m = Load(test::BuildWmf(s));
    EXPECT_EQ(m.widthHmm, c.widthHmm) << c.inch;
    EXPECT_EQ(m.heightHmm, c.heightHmm) << c.inch;
  }
}

TEST(WindowsMetafile, HeaderExtentRoundsHalfAwayFromZero) {
  struct Case {
    std::int32_t widthHmm, heightHmm;
    std::uint16_t resolution;
    std::uint16_t right, bottom, written;
  };
  // The way back is size * resolution / 2540: 127 * 10 / 2540 = 0.5. Negative extents are stored
  // as 16-bit two's complement, so -1 reads as 0xFFFF.
  const Case cases[] = {
      {127, -127, 10, 1, 0xFFFF, 10},         // 0.5 -> 1, -0.5 -> -1
      {381, -381, 10, 2, 0xFFFE, 10},         // 1.5 -> 2, -1.5 -> -2
      {2540, 1270, 0, 96, 48, 96},            // resolution 0 is written as 96
      {15875, 7925, 1440, 9000, 4493, 1440},  // 4492.91 -> 4493
  };
  for (const Case& c : cases) {
    Metafile m;
    m.kind = Metafile::Kind::Windows;
    m.bytes = test::BuildWmf({});
    // The size fields are set apart from the bytes, so the extent written must come from them and
    // not from the box in the old header.
    m.widthHmm = c.widthHmm;
    m.heightHmm = c.heightHmm;
    m.resolution = c.resolution;
    const auto b = MetafileToBytes(m);
    EXPECT_EQ(FromLittleEndian<std::uint16_t>(b.data() + 10), c.right) << c.widthHmm;
    EXPECT_EQ(FromLittleEndian<std::uint16_t>(b.data() + 12), c.bottom) << c.heightHmm;
    EXPECT_EQ(FromLittleEndian<std::uint16_t>(b.data() + 14), c.written);
    std::uint16_t x = 0;
    for (std::size_t i = 0; i < 11; ++i) x ^= FromLittleEndian<std::uint16_t>(b.data() + 2 * i);
    EXPECT_EQ(x, 0) << "the checksum makes the eleven words cancel";
  }
}

TEST(WindowsMetafile, FaultsOfTheHeaders) {
  struct Case {
    std::function<void(test::WmfSpec&)> change;
    const char* message;
  };
  const Case cases[] = {
      {[](test::WmfSpec& s) { s.placeable = false; }, "neither"},
      {[](test::WmfSpec& s) { s.type = 3; }, "type 3"},
      {[](test::WmfSpec& s) { s.headerWords = 10; }, "header size"},
      {[](test::WmfSpec& s) { s.version = 0x200; }, "version"},
  };
  for (const Case& c : cases) {
    test::WmfSpec s;
    c.change(s);
    ExpectInvalid(test::BuildWmf(s), c.message);
  }
  auto cut = test::BuildWmf({});
  // Thirty bytes hold the 22 of the placeable header but only 8 of the 18 of the header after it.
  cut.resize(30);
  ExpectInvalid(cut, "too short");
}

TEST(WindowsMetafile, HeldBytesShorterThanThePlaceableHeaderCannotBeConverted) {
  Metafile m;
  m.kind = Metafile::Kind::Windows;
  // One byte less than the 22 that the new header replaces.
  m.bytes.assign(21, 0);
  EXPECT_THROW(MetafileToBytes(m), InvalidImageError);
}

TEST(MetafileToBytes, CallsFromSeveralThreadsAtOnceGiveTheSameBytes) {
  const Metafile wmf = Load(test::BuildWmf({}));
  const Metafile emf = Load(test::BuildEmf({}));
  const auto wantWmf = MetafileToBytes(wmf), wantEmf = MetafileToBytes(emf);
  std::vector<std::vector<std::uint8_t>> got(8);
  {
    // The inner scope ends the threads' lives: each jthread joins when destroyed, so the results
    // are complete before they are read below.
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Each thread writes only its own element of a vector that keeps its size, while the two
      // metafiles are shared. The index is captured by value because the loop goes on changing it.
      callers.emplace_back([&, i] { got[i] = MetafileToBytes(i % 2 == 0 ? wmf : emf); });
    }
  }
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], i % 2 == 0 ? wantWmf : wantEmf) << i;
}

}  // namespace
}  // namespace qb::image

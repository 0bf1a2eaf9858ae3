// The bitmap loaded ahead: taken when the file asked for is the one loaded ahead, with the same
// pixels and count of bytes as a load of its own; nothing when another file, a small one, a
// missing one or one that fails to load was started, so the load then meets what it would anyway.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "fixtures/temp_dir.h"
#include "image/bitmap.h"
#include "images/bmp_builder.h"
#include "images/png_bytes.h"
#include "reader/image_file.h"
#include "reader/image_read_ahead.h"

namespace qb {
namespace {

// A 24-bit bitmap file of side x side pixels, its rows varied by seed.
std::vector<std::uint8_t> BitmapFile(std::int32_t side, std::uint32_t seed, bool badIndex = false) {
  test::BmpSpec s;
  s.width = side;
  s.height = side;
  if (badIndex) {
    s.bitsPerPixel = 8;
    s.palette = test::TestPalette(200);
    std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(side),
                                                 std::vector<std::uint32_t>(side, 7));
    rows.back()[3] = 250;  // the last row the load's check reads
    s.pixelData = test::StoreRows(rows, 8);
    return test::BuildBmp(s);
  }
  s.bitsPerPixel = 24;
  std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(side));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y].resize(static_cast<std::size_t>(side) * 3);
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      rows[y][x] = static_cast<std::uint32_t>((x / 7 + y * seed) % 256);
  }
  s.pixelData = test::StoreRows(rows, 24);
  return test::BuildBmp(s);
}

class ImageReadAheadTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string p = dir_ / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  static platform::FileRef Ref(const std::string& path) { return {nullptr, {}, path}; }

  fixtures::TempDir dir_;  // a folder of its own: tests run side by side in one second
};

TEST_F(ImageReadAheadTest, TheFileLoadedAheadIsTakenWithTheSamePixelsAndBytes) {
  const std::vector<std::uint8_t> bytes = BitmapFile(1300, 3);  // 5 MB: kept in its file
  ASSERT_GE(static_cast<std::int64_t>(bytes.size()), kStoredRowsFileBytes);
  const std::string path = Write("I2.bmp", bytes);
  std::int64_t ownBytes = 0;
  const image::Bitmap own = LoadBitmapFromFile(Ref(path), &ownBytes);

  ImageReadAhead ahead;
  ahead.Start(path, Ref(path));
  std::int64_t fileBytes = 0;
  std::optional<image::Bitmap> taken = ahead.Take(path, &fileBytes);
  ASSERT_TRUE(taken.has_value());
  EXPECT_NE(taken->storedRows, nullptr);
  EXPECT_EQ(fileBytes, ownBytes);
  EXPECT_EQ(fileBytes, static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(test::PngBytes(*taken, 3), test::PngBytes(own, 1));
  // Taken once: nothing is ahead any more.
  EXPECT_FALSE(ahead.Take(path, &fileBytes).has_value());
}

TEST_F(ImageReadAheadTest, NothingIsTakenUnlessTheFileAskedForLoadedAhead) {
  const std::string large = Write("I1.bmp", BitmapFile(1300, 1));
  const std::string other = Write("I2.bmp", BitmapFile(1300, 2));
  const std::string small = Write("I3.bmp", BitmapFile(64, 3));
  const std::string failing = Write("I4.bmp", BitmapFile(2100, 0, true));
  const std::string missing = dir_ / "I5.bmp";
  struct Case {
    const char* what;
    std::string started, asked;
  };
  const Case cases[] = {
      {"another file", large, other},
      {"a file read whole by its load", small, small},
      {"a file whose load fails", failing, failing},
      {"a missing file", missing, missing},
  };
  for (const Case& c : cases) {
    ImageReadAhead ahead;
    ahead.Start(c.started, Ref(c.started));
    std::int64_t fileBytes = -1;
    EXPECT_FALSE(ahead.Take(c.asked, &fileBytes).has_value()) << c.what;
    EXPECT_EQ(fileBytes, -1) << c.what;
  }
  // The load of its own then fails as ever, naming the file.
  try {
    LoadBitmapFromFile(Ref(failing));
    ADD_FAILURE() << "the bad index loaded";
  } catch (const InvalidImageError& e) {
    EXPECT_NE(std::string(e.what()).find("pixel index 250"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(failing), std::string::npos) << e.what();
  }
  // A second start takes the place of the first.
  ImageReadAhead ahead;
  ahead.Start(large, Ref(large));
  ahead.Start(other, Ref(other));
  std::int64_t fileBytes = 0;
  EXPECT_TRUE(ahead.Take(other, &fileBytes).has_value());
}

}  // namespace
}  // namespace qb

// Bitmaps whose rows stay in their file: the same pixels, the same PNG bytes and the same refusals
// as a file read whole and decoded, whatever the layout of the rows and the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/images.h"
#include "image/stored_rows.h"
#include "images/bmp_builder.h"
#include "images/corpus_index.h"
#include "images/png_bytes.h"
#include "images/png_decode.h"
#include "reader/image_file.h"

namespace qb::image {
namespace {

// File bytes held in memory; `readable` bytes of them can be read (fewer: a file that shrank).
class MemoryFile final : public FileBytes {
 public:
  explicit MemoryFile(std::vector<std::uint8_t> bytes)
      : bytes_(std::move(bytes)), readable(bytes_.size()) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override {
    if (failReads) throw InOutError("Read error on the test file.");
    if (offset >= readable) return 0;
    const std::size_t n = std::min<std::size_t>(count, readable - static_cast<std::size_t>(offset));
    std::memcpy(out, bytes_.data() + offset, n);
    return n;
  }

 private:
  std::vector<std::uint8_t> bytes_;

 public:
  std::size_t readable;
  bool failReads = false;
};

Bitmap LoadStored(const std::vector<std::uint8_t>& file) {
  return LoadBitmapFromFileBytes(std::make_shared<const MemoryFile>(file));
}

// The message of the error a load raises, or "" when it loads.
template <typename Load>
std::string RefusalOf(Load&& load) {
  try {
    load();
  } catch (const InvalidImageError& e) {
    return e.what();
  }
  return "";
}

TEST(StoredRows, EveryCorpusFileGivesTheSamePngOrTheSameRefusal) {
  const auto rows = test::CorpusRows("bmpsuite/index.tsv");
  ASSERT_EQ(rows.size(), 91u);
  int stored = 0;
  for (const auto& row : rows) {
    const std::string name = row.at("file");
    const std::vector<std::uint8_t> file =
        test::ReadFileBytes(test::ThirdPartyDir() + "bmpsuite/" + name);
    const std::string whole = RefusalOf([&] { LoadBitmapFromMemory(file.data(), file.size()); });
    const std::string inFile = RefusalOf([&] { LoadStored(file); });
    EXPECT_EQ(inFile, whole) << name;
    if (!whole.empty() || !inFile.empty()) continue;
    const Bitmap a = LoadBitmapFromMemory(file.data(), file.size());
    const Bitmap b = LoadStored(file);
    if (b.storedRows) ++stored;
    EXPECT_EQ(b.colorTable, a.colorTable) << name;
    EXPECT_EQ(test::PngBytes(b, 1), test::PngBytes(a, 1)) << name;
  }
  EXPECT_GT(stored, 40);  // all uncompressed files keep their rows in the file
}

struct Layout {
  std::uint16_t bpp;
  std::uint32_t compression;
  std::vector<std::uint32_t> masks;
};

// Noise of the bit depth, top-down, as BmpSpec rows take it.
std::vector<std::vector<std::uint32_t>> NoiseRows(const Layout& l, std::int32_t width,
                                                  std::int32_t height) {
  std::mt19937 random(static_cast<unsigned>(l.bpp * 131 + width));
  const std::size_t perPixel = l.bpp == 24 ? 3 : 1;
  const std::uint64_t limit = l.bpp == 24 ? 256 : (std::uint64_t{1} << l.bpp);
  std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(height));
  for (auto& r : rows) {
    r.resize(static_cast<std::size_t>(width) * perPixel);
    for (auto& v : r) v = static_cast<std::uint32_t>(random() % limit);
    // Some runs, so the rows are not all noise.
    std::fill(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(r.size() / 3), r[0]);
  }
  return rows;
}

TEST(StoredRows, RowsDecodedSegmentBySegmentGiveTheSameBytesForAnyThreads) {
  const std::vector<Layout> layouts = {
      {1, 0, {}},
      {4, 0, {}},
      {8, 0, {}},
      {16, 0, {}},
      {24, 0, {}},
      {32, 0, {}},
      {16, 3, {0xF800, 0x07E0, 0x001F}},
      {32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}},
  };
  for (const Layout& l : layouts) {
    for (const bool bottomUp : {true, false}) {
      // Wide enough that the image makes several segments; an odd width leaves row padding.
      const std::int32_t width = l.bpp < 8 ? 4001 : 1001, height = 300;
      test::BmpSpec s;
      s.bitsPerPixel = l.bpp;
      s.compression = l.compression;
      s.masks = l.masks;
      s.width = width;
      s.height = bottomUp ? height : -height;
      if (l.bpp <= 8) s.palette = test::TestPalette(std::size_t{1} << l.bpp);
      s.pixelData = test::StoreRows(NoiseRows(l, width, height), l.bpp, bottomUp);
      const std::vector<std::uint8_t> file = test::BuildBmp(s);
      const std::string what = std::to_string(l.bpp) + " bits, compression " +
                               std::to_string(l.compression) +
                               (bottomUp ? ", bottom-up" : ", top-down");
      const Bitmap whole = LoadBitmapFromMemory(file.data(), file.size());
      const Bitmap inFile = LoadStored(file);
      ASSERT_TRUE(inFile.storedRows) << what;
      EXPECT_TRUE(inFile.pixels.empty()) << what;
      const std::vector<std::uint8_t> want = test::PngBytes(whole, 1);
      for (unsigned threads : {1u, 2u, 5u, 0u})
        EXPECT_EQ(test::PngBytes(inFile, threads), want) << what << ", " << threads;
      const test::DecodedPng png = test::DecodePng(want);
      EXPECT_EQ(l.bpp <= 8 ? png.indices : png.rgb, whole.pixels) << what;
    }
  }
}

TEST(StoredRows, ALastRowWithoutItsPaddingLoads) {
  test::BmpSpec s;
  s.bitsPerPixel = 24;
  s.width = 5;
  s.height = 3;
  s.pixelData = test::StoreRows(NoiseRows({24, 0, {}}, 5, 3), 24);
  s.pixelData.resize(s.pixelData.size() - 1);  // 15 bytes of pixels, 16 with the padding
  const std::vector<std::uint8_t> file = test::BuildBmp(s);
  EXPECT_EQ(test::PngBytes(LoadStored(file), 2),
            test::PngBytes(LoadBitmapFromMemory(file.data(), file.size()), 1));
}

TEST(StoredRows, AFileThatFailsOrShrinksAfterTheLoadRaisesAnError) {
  test::BmpSpec s;
  s.bitsPerPixel = 24;
  s.width = 64;
  s.height = 64;
  s.pixelData = test::StoreRows(NoiseRows({24, 0, {}}, 64, 64), 24);
  const auto file = std::make_shared<MemoryFile>(test::BuildBmp(s));
  const Bitmap b = LoadBitmapFromFileBytes(file);
  ASSERT_TRUE(b.storedRows);
  file->readable = 54 + 100;  // the headers and a little of the bottom row are left
  EXPECT_THROW(test::PngBytes(b, 1), InvalidImageError);
  file->failReads = true;
  EXPECT_THROW(test::PngBytes(b, 1), InOutError);
  EXPECT_THROW(LoadBitmapFromFileBytes(file), InOutError);
  // Workers kept through a run raise the same errors, and the next image comes out whole.
  const std::vector<std::uint8_t> bytes = test::BuildBmp(s);
  const std::vector<std::uint8_t> want =
      test::PngBytes(LoadBitmapFromMemory(bytes.data(), bytes.size()), 1);
  PngWorkers workers(3);
  EXPECT_THROW(test::PngBytes(b, workers), InOutError);
  file->failReads = false;
  EXPECT_THROW(test::PngBytes(b, workers), InvalidImageError);
  file->readable = file->Size();
  EXPECT_EQ(test::PngBytes(b, workers), want);
}

TEST(StoredRows, LargeBitmapFilesKeepTheirRowsInTheFileAndSmallOnesAreDecoded) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() /
      ("qb_stored_rows_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  for (const std::int32_t side : {64, 1200}) {  // 12 KB and 4.3 MB of 24-bit pixels
    test::BmpSpec s;
    s.bitsPerPixel = 24;
    s.width = side;
    s.height = side;
    s.pixelData = test::StoreRows(NoiseRows({24, 0, {}}, side, side), 24);
    const std::vector<std::uint8_t> bytes = test::BuildBmp(s);
    const std::string path = (dir / ("I" + std::to_string(side) + ".bmp")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const Bitmap b = LoadBitmapFromFile(path);
    EXPECT_EQ(b.storedRows != nullptr,
              static_cast<std::int64_t>(bytes.size()) >= kStoredRowsFileBytes)
        << side;
    EXPECT_EQ(test::PngBytes(b, 3),
              test::PngBytes(LoadBitmapFromMemory(bytes.data(), bytes.size()), 1))
        << side;
  }
  // A bad index fails the load of a large file too, naming the file.
  test::BmpSpec s;
  s.bitsPerPixel = 8;
  s.width = 2100;
  s.height = 2100;
  s.palette = test::TestPalette(200);
  std::vector<std::vector<std::uint32_t>> rows(2100, std::vector<std::uint32_t>(2100, 7));
  rows[1500][3] = 250;
  s.pixelData = test::StoreRows(rows, 8);
  const std::vector<std::uint8_t> bytes = test::BuildBmp(s);
  const std::string path = (dir / "I9.bmp").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const std::string whyNot = RefusalOf([&] { LoadBitmapFromFile(path); });
  EXPECT_NE(whyNot.find("pixel index 250 is not in the colour table of 200 entries"),
            std::string::npos)
      << whyNot;
  EXPECT_NE(whyNot.find(path), std::string::npos) << whyNot;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qb::image

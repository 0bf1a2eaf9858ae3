// The fuzzers' seed files are valid images, so fuzzing starts from inside every loader path.
#include <gtest/gtest.h>

#include <filesystem>

#include "image/bitmap.h"
#include "image/images.h"
#include "image/metafile.h"
#include "images/corpus_index.h"
#include "images/png_bytes.h"
#include "images/png_decode.h"
#include "reader/image_file.h"

namespace qb::image {
namespace {

// Loads each seed image in the fuzzers' corpus folders and converts it, so a seed that its loader
// refuses throws and fails the test with its path in the trace. Seeds lists a folder's direct
// entries and throws when the folder is absent.
std::vector<std::string> Seeds(const std::string& fuzzer) {
  std::vector<std::string> paths;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(QB_SOURCE_DIR) + "/fuzz/corpus/" + fuzzer)) {
    paths.push_back(e.path().string());
  }
  return paths;
}

TEST(FuzzSeeds, BitmapSeedsLoadAndConvert) {
  const auto seeds = Seeds("fuzz_bitmap");
  // The loop below would pass without checking anything over an empty folder, so a least count is
  // asked for first.
  EXPECT_GE(seeds.size(), 9u);
  for (const std::string& path : seeds) {
    SCOPED_TRACE(path);
    const Bitmap b = LoadBitmapFromFile(path);
    const test::DecodedPng png = test::DecodePng(test::PngBytes(b, 1));
    EXPECT_EQ(png.width, static_cast<std::uint32_t>(b.width));
  }
}

TEST(FuzzSeeds, MetafileSeedsLoad) {
  const auto seeds = Seeds("fuzz_metafile");
  EXPECT_GE(seeds.size(), 3u);
  for (const std::string& path : seeds) {
    SCOPED_TRACE(path);
    const Metafile m = LoadMetafileFromFile(path);
    EXPECT_EQ(MetafileToBytes(m).size(), m.bytes.size());
  }
}

}  // namespace
}  // namespace qb::image

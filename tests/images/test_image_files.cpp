// Loading images from files: what the error kinds are for files that cannot be opened or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/metafile.h"
#include "images/bmp_builder.h"
#include "images/expect_invalid.h"
#include "reader/image_file.h"

namespace qb::image {
namespace {

namespace fs = std::filesystem;

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qb_image_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  fs::path dir_;
};

TEST_F(ImageFiles, AValidBitmapFileLoads) {
  test::BmpSpec s;
  s.width = 2;
  s.height = 1;
  s.palette = test::TestPalette(2);
  s.pixelData = test::StoreRows({{1, 0}}, 8);
  const Bitmap b = LoadBitmapFromFile(Write("I1.bmp", test::BuildBmp(s)));
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{1, 0}));
}

TEST_F(ImageFiles, AFileThatCannotBeOpenedIsAFileError) {
  const std::string missing = (dir_ / "absent.bmp").string();
  EXPECT_THROW(LoadBitmapFromFile(missing), FileError);
  EXPECT_THROW(LoadMetafileFromFile(missing), FileError);
  EXPECT_THROW(LoadBitmapFromFile(dir_.string()), FileError);
}

TEST_F(ImageFiles, InvalidContentNamesTheFile) {
  const std::string path = Write("I2.emf", {1, 2, 3});
  test::ExpectInvalidImage([&] { LoadMetafileFromFile(path); }, path);
  EXPECT_THROW(LoadBitmapFromFile(Write("I3.bmp", {})), InvalidImageError);
}

#ifdef __linux__
TEST_F(ImageFiles, AReadThatTheSystemFailsIsAnInputOutputError) {
  // Reading this process's memory from address 0 fails with EIO.
  EXPECT_THROW(LoadBitmapFromFile("/proc/self/mem"), InOutError);
  EXPECT_THROW(LoadMetafileFromFile("/proc/self/mem"), InOutError);
}
#endif

}  // namespace
}  // namespace qb::image

// Loading images from files: what the error kinds are for files that cannot be opened or read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/images.h"
#include "image/metafile.h"
#include "images/bmp_builder.h"
#include "images/expect_invalid.h"
#include "images/metafile_builder.h"
#include "reader/image_file.h"

namespace qb::image {
namespace {

namespace fs = std::filesystem;

// Writes small image files into a folder of the test's own and loads them by path, checking which
// error each kind of failure gives and when a metafile's bytes stay in its file. SetUp makes the
// folder, named after the running test, Write fills it and returns the path to load, and TearDown
// removes it with its contents, also after a failed check.
class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qb_image_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the path is handed to a loader.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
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
  // An empty file can be opened, so the fault lies in its content and is not a FileError.
  EXPECT_THROW(LoadBitmapFromFile(Write("I3.bmp", {})), InvalidImageError);
}

TEST_F(ImageFiles, LargeMetafileFilesKeepTheirBytesInTheFileAndSmallOnesAreRead) {
  // The file with records of filler bytes at `at`, to `total` bytes.
  const auto withRecords = [](const std::vector<std::uint8_t>& file, std::size_t at,
                              std::size_t total) {
    // The first `at` bytes stay in front and the rest moves to the very end, with filler between.
    // For a file of 108 bytes split at 88, the last 20 close the result. The total must not be
    // less than the file's size.
    std::vector<std::uint8_t> out(total, 0x5A);
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at), out.begin());
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(at), file.end(),
              out.end() - static_cast<std::ptrdiff_t>(file.size() - at));
    return out;
  };
  const auto size = static_cast<std::size_t>(kStoredMetafileFileBytes);
  for (const std::size_t total : {size - 1, size}) {
    SCOPED_TRACE(total);
    std::vector<std::uint8_t> emf = withRecords(test::BuildEmf({}), 88, total);
    // Offset 48 of the header holds the metafile's size, lowest byte first. Left as built, it
    // would state the small size, and the filler and the end would not count as part of the
    // metafile.
    for (std::size_t i = 0; i < 4; ++i) emf[48 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    for (const auto& [name, file] :
         {std::pair{"I1.emf", emf},
          std::pair{"I1.wmf", withRecords(test::BuildWmf({}), 40, total)}}) {
      SCOPED_TRACE(name);
      const Metafile m = LoadMetafileFromFile(Write(name, file));
      // The limit itself already counts as large: one byte less is held in memory, with no file
      // attached.
      EXPECT_EQ(m.file != nullptr, total >= size);
      EXPECT_EQ(m.bytes.empty(), total >= size);
      EXPECT_EQ(MetafileToBytes(m), MetafileToBytes(LoadMetafile(file)));
    }
  }
  // The same refusals, naming the file: a header that states more than the file holds, and a
  // file beyond the largest one taken (sparse, so it takes no room).
  std::vector<std::uint8_t> emf = withRecords(test::BuildEmf({}), 88, size);
  // Byte 51 is the highest byte of the stated size, which becomes at least 0x7F000000, far more
  // than the file holds.
  emf[51] = 0x7F;
  const std::string stated = Write("I2.emf", emf);
  test::ExpectInvalidImage([&] { LoadMetafileFromFile(stated); },
                           "shorter than its header states. File: \"" + stated + "\"");
  const std::string huge = Write("I3.emf", emf);
  fs::resize_file(huge, static_cast<std::uintmax_t>(kMaxImageFileBytes) + 1);
  test::ExpectInvalidImage([&] { LoadMetafileFromFile(huge); },
                           "The image file \"" + huge + "\" is larger than " +
                               std::to_string(kMaxImageFileBytes) + " bytes.");
}

#ifdef __linux__
// The file can be opened and only the read fails, which has to be told apart from a FileError.
TEST_F(ImageFiles, AReadThatTheSystemFailsIsAnInputOutputError) {
  // Reading this process's memory from address 0 fails with EIO.
  EXPECT_THROW(LoadBitmapFromFile("/proc/self/mem"), InOutError);
  EXPECT_THROW(LoadMetafileFromFile("/proc/self/mem"), InOutError);
}
#endif

}  // namespace
}  // namespace qb::image

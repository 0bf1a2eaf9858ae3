/*
 * Writes files of known content and reads them back through ReadWholeFile under a byte cap.
 * Content that fits comes back whole, content over the cap gives an empty optional, and a file
 * that can't be opened throws FileError.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "platform/temp_folder.h"

namespace qb::platform {
namespace {

using qb::testing::TempFolder;

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  // 31 is odd, so each run of 256 bytes holds every byte value once, zeros and line ends included:
  // 7, 38, 69 and so on.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  return s;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(WholeFile, ReadsEveryByteUpToTheCap) {
  // Sizes around the first read's 4 KiB and a cap below, at and above each.
  struct Case {
    std::size_t size;
    std::int64_t maxBytes;
    bool fits;
  };
  const Case cases[] = {{0, 0, true},          {1, 0, false},        {1, 1, true},
                        {4095, 4095, true},    {4096, 4095, false},  {4096, 4096, true},
                        {4097, 4096, false},   {10000, 9999, false}, {10000, 10000, true},
                        {10000, 1 << 20, true}};
  TempFolder t;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.maxBytes));
    const std::string content = Pattern(c.size);
    t.Write("f.bin", content);
    const auto bytes = ReadWholeFile(t / "f.bin", c.maxBytes);
    // An empty file under a cap of 0 still gives a value, one with no bytes. The assert stops
    // before the dereference below.
    ASSERT_EQ(bytes.has_value(), c.fits);
    if (c.fits) {
      EXPECT_EQ(AsText(*bytes), content);
    }
  }
}

TEST(WholeFile, AFileThatCannotBeOpenedIsAFileError) {
  TempFolder t;
  EXPECT_THROW(ReadWholeFile(t / "absent.bin", 100), FileError);
}

#ifdef __linux__
TEST(WholeFile, AFileThatStatesNoSizeIsReadToItsEndAndStillCapped) {
  // The system's own files state a size of 0 and hold more.
  const auto bytes = ReadWholeFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(AsText(*bytes).find("Name:"), std::string::npos);
  // "Name:" alone is five bytes, so a cap of 4 is passed whatever size the system states.
  EXPECT_FALSE(ReadWholeFile("/proc/self/status", 4).has_value());
}
#endif

}  // namespace
}  // namespace qb::platform

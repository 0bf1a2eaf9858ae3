/*
 * Feeds hand-built item records to ReadClipItem and checks the item, the log lines and where the
 * stream stands afterwards. Payload bytes come from the record itself, while images come from
 * files beside it, named after the item's number. Some faults cost only the item: the reader
 * returns false and logs a line. Others, such as a broken tag or a negative length, are thrown.
 * The fixture shares one context among all loads of a test, so log lines and registered formats
 * add up until they are cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/errors.h"
#include "fixtures/folder_files.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "log/import_log.h"
#include "log/log_sections.h"
#include "reader/clip_item_reader.h"
#include "reader/sidecar_files.h"

namespace qb {
namespace {

using fixtures::ItemSpec;
using fixtures::ReadAll;
using fixtures::TempDir;

class ClipDataTest : public ::testing::Test {
 protected:
  // Loads one item record (followed by a marker byte) and checks the stream stands at the marker.
  bool Load(const ItemSpec& spec, ClipItem& item, std::int32_t itemNumber = 17) {
    auto bytes = fixtures::ItemRecord(spec);
    const auto end = static_cast<std::int64_t>(bytes.size());
    bytes.push_back(0xEE);
    MemoryStream s(bytes);
    fixtures::FolderFiles side(dir);
    const bool ok = ReadClipItem(t.ctx, s, itemNumber, side, item);
    // This is checked for items that fail as well, since the next record can only be read if the
    // stream stands right behind this one.
    EXPECT_EQ(s.Position(), end);
    return ok;
  }
  std::vector<fixtures::LogEntry>& Entries() { return t.log.entries; }

  TempDir tmp;
  // Members are set up in the order they are declared, so tmp has to stay above dir. The path ends
  // with a separator, which is why the tests add file names to it directly.
  std::string dir = tmp.Dir();
  fixtures::TestContext t;
};

TEST_F(ClipDataTest, TheTagDecidesTheAuxFlag) {
  // Every record carries the flag 9, but only the tag ending in _510 lets it through; the other
  // three give 1.
  const struct {
    const char* tag;
    int layout;
    std::uint8_t flag;
  } cases[] = {
      {"TCLIPDATA", 0, 1}, {"TCLIPDATA_510", 510, 9}, {"TCLIPDATA_51", 51, 1}, {"SOMETHING", 0, 1}};
  for (const auto& c : cases) {
    ItemSpec spec;
    spec.tag = c.tag;
    spec.layout = c.layout;
    spec.auxFlag = 9;
    spec.payload = "abc";
    ClipItem item(17);
    EXPECT_TRUE(Load(spec, item)) << c.tag;
    EXPECT_EQ(item.auxFlag, c.flag) << c.tag;
    EXPECT_EQ(item.dataBlock->bytes.size(), 3u);
  }
  // An unknown tag such as SOMETHING is accepted above, but this one is thrown out. Load isn't
  // used, as it expects the reader to come back and stand at the marker.
  ItemSpec bad;
  bad.tag = "TCLIPDATA5";
  bad.layout = 0;
  auto bytes = fixtures::ItemRecord(bad);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(dir);
  ClipItem item(17);
  EXPECT_THROW(ReadClipItem(t.ctx, s, 17, side, item), ConvertError);
}

TEST_F(ClipDataTest, OnlyTheLowByteOfTheStorageTypeCounts) {
  ItemSpec spec;
  // The low byte of 0x100 is 0, so the payload is taken from the record as for a plain item.
  spec.storageType = 0x00000100;
  spec.payload = "inline";
  ClipItem item(17);
  EXPECT_TRUE(Load(spec, item));
  ASSERT_TRUE(item.dataBlock);
  EXPECT_EQ(item.dataBlock->Size(), 6u);
}

TEST_F(ClipDataTest, AnUnknownStorageTypeIsLoggedOnThreeLines) {
  ItemSpec spec;
  spec.storageType = 7;
  spec.format = 49171;
  spec.formatName = "HTML Format";
  ClipItem item(17);
  EXPECT_FALSE(Load(spec, item));
  // The line gives the number registered for the name, not the 49171 of the record. Asking again
  // in another letter case returns that same number.
  const std::uint32_t registered = t.formats.Register("html format");
  EXPECT_EQ(
      Entries(),
      (std::vector<fixtures::LogEntry>{
          {LogLevel::Detail, log_section::kItemRead,
           "Bad Format_Type Encountered During Load: 7\r\nFormat Num: " +
               std::to_string(registered) + " Format Name: \"HTML Format\"\r\nFor Item: 17"}}));
}

TEST_F(ClipDataTest, FormatsAbove512AreRegisteredByName) {
  // 512 is the last number kept as it is. From 513 on the name alone decides, so 60000 without a
  // name becomes 0.
  const struct {
    std::uint16_t number;
    const char* name;
    bool registered;
  } cases[] = {{512, "Anything", false},
               {513, "Rich Text Format", true},
               {60000, "", true},
               {1, "CF_TEXT", false}};
  for (const auto& c : cases) {
    ItemSpec spec;
    spec.format = c.number;
    spec.formatName = c.name;
    ClipItem item(1);
    EXPECT_TRUE(Load(spec, item));
    const std::uint32_t expected = c.registered ? t.formats.Register(c.name) : c.number;
    EXPECT_EQ(item.format, expected) << c.number;
  }
  EXPECT_EQ(t.formats.Register(""), 0u);
  // Registered numbers begin at 0xC000, so they can't meet the small fixed ones.
  EXPECT_GE(t.formats.Register("Rich Text Format"), 0xC000u);
}

TEST_F(ClipDataTest, PayloadLengths) {
  ItemSpec empty;
  ClipItem a(1);
  EXPECT_TRUE(Load(empty, a));
  // A length of zero still makes a block, one that holds no bytes, so the caller can tell it from
  // an item without any.
  ASSERT_TRUE(a.dataBlock);
  EXPECT_EQ(a.dataBlock->Size(), 0u);

  ItemSpec negative;
  negative.length = -1;
  auto bytes = fixtures::ItemRecord(negative);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(dir);
  ClipItem b(1);
  EXPECT_THROW(ReadClipItem(t.ctx, s, 1, side, b), RangeError);

  // A length beyond the end of the file: the block holds the bytes that exist, and a line says so.
  ItemSpec longer;
  longer.payload = "abc";
  longer.length = 1000000000;
  // The record goes to the reader without Load's marker byte, which would count as a fourth byte
  // of the payload.
  auto lb = fixtures::ItemRecord(longer);
  MemoryStream ls(lb);
  ClipItem c(9);
  EXPECT_TRUE(ReadClipItem(t.ctx, ls, 9, side, c));
  EXPECT_EQ(c.dataBlock->bytes, (UninitBytes{'a', 'b', 'c'}));
  // The whole list is compared, so this also shows that the empty payload above logged nothing.
  EXPECT_EQ(Entries(),
            (std::vector<fixtures::LogEntry>{
                {LogLevel::Detail, log_section::kItemRead,
                 "Payload Cut Short: 1000000000 bytes announced, 3 in the file For Item: 9"}}));
}

TEST_F(ClipDataTest, MissingImageFilesAreLoggedWithTheirPath) {
  for (std::uint32_t type : {1u, 2u}) {
    ItemSpec spec;
    spec.storageType = type;
    ClipItem item(17);
    EXPECT_FALSE(Load(spec, item));
    // For type 2 the line names the .wmf file, though an .emf would have been taken first had
    // there been one.
    const std::string name = type == 1 ? "I17.bmp" : "I17.wmf";
    EXPECT_EQ(Entries(),
              (std::vector<fixtures::LogEntry>{{LogLevel::Detail, log_section::kItemRead,
                                                "Missing File: " + dir + name + "For Item: 17"}}));
    // The context outlives the round, and the next comparison expects just its own line.
    Entries().clear();
  }
}

TEST_F(ClipDataTest, ImagesLoadFromTheClipsImageFiles) {
  fixtures::WriteFile(dir + "I17.bmp", fixtures::Bmp24(3, 2, [](int x, int y) {
                        return std::uint32_t(x * 40 + y);
                      }));
  ItemSpec bitmap;
  bitmap.storageType = 1;
  bitmap.format = 2;
  ClipItem b(17);
  ASSERT_TRUE(Load(bitmap, b));
  ASSERT_TRUE(b.bitmap);
  EXPECT_EQ(b.bitmap->width, 3);
  // An item has either an image or a data block, so the block stays unset here.
  EXPECT_FALSE(b.dataBlock);

  ItemSpec meta;
  meta.storageType = 2;
  meta.format = 3;
  fixtures::WriteFile(dir + "I17.wmf", fixtures::PlaceableWmf(100, 50, 1440));
  ClipItem w(17);
  ASSERT_TRUE(Load(meta, w));
  EXPECT_EQ(w.metafile->kind, image::Metafile::Kind::Windows);
  fixtures::WriteFile(dir + "i17.EMF",
                      fixtures::MinimalEmf(2000, 1000));  // preferred, in any letter case
  // The .wmf file from the step before is still in the folder, so both are there to choose from.
  ClipItem e(17);
  ASSERT_TRUE(Load(meta, e));
  EXPECT_EQ(e.metafile->kind, image::Metafile::Kind::Enhanced);
}

TEST_F(ClipDataTest, AnImageThatCannotBeLoadedCostsOnlyItsItem) {
  fixtures::WriteFile(dir + "I17.bmp", std::string("BM this is not a bitmap"));
  ItemSpec bitmap;
  bitmap.storageType = 1;
  bitmap.format = 2;
  ClipItem b(17);
  EXPECT_FALSE(Load(bitmap, b));
  EXPECT_FALSE(b.bitmap);
  ASSERT_EQ(Entries().size(), 1u);
  // A file that is there but can't be used is logged as a Failure, while a missing one is only a
  // Detail.
  EXPECT_EQ(Entries()[0].level, LogLevel::Failure);
  EXPECT_EQ(Entries()[0].section, log_section::kItemRead);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with the text. What follows is the loader's own reason.
  EXPECT_EQ(Entries()[0].message.rfind("Image Load Error: " + dir + "I17.bmpFor Item: 17, ", 0), 0u)
      << Entries()[0];
}

#ifdef __linux__
TEST_F(ClipDataTest, AnImageFileThatFailsToReadCostsItsItemWithALine) {
  // /proc/self/mem fails its first read with EIO, as a failing disk would.
  const struct {
    std::uint32_t storageType;
    const char* file;
  } cases[] = {{1, "I17.bmp"}, {2, "I17.emf"}, {2, "I17.wmf"}};
  for (const auto& c : cases) {
    // Each case has a folder of its own, because an I17.emf left from the round before would be
    // taken ahead of I17.wmf.
    TempDir own;
    std::filesystem::create_symlink("/proc/self/mem", own / c.file);
    ItemSpec spec;
    spec.storageType = c.storageType;
    spec.format = c.storageType == 1 ? 2 : 3;
    auto bytes = fixtures::ItemRecord(spec);
    MemoryStream s(bytes);
    fixtures::FolderFiles side(own.Dir());
    ClipItem item(17);
    EXPECT_FALSE(ReadClipItem(t.ctx, s, 17, side, item)) << c.file;
    // After a failed read the item must hold no half-loaded image of either kind.
    EXPECT_FALSE(item.bitmap) << c.file;
    EXPECT_FALSE(item.metafile) << c.file;
    ASSERT_EQ(Entries().size(), 1u) << c.file;
    EXPECT_EQ(Entries()[0].level, LogLevel::Failure);
    EXPECT_EQ(Entries()[0].section, log_section::kItemRead);
    EXPECT_EQ(Entries()[0].message.rfind(
                  "Image Load Error: " + own.Dir() + c.file + "For Item: 17, Read error", 0),
              0u)
        << Entries()[0];
    Entries().clear();
  }
}
#endif

}  // namespace
}  // namespace qb

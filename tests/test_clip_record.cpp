/*
 * Builds clip records byte by byte from a ClipSpec, feeds them to a ClipRecordReader through a
 * memory stream and checks what comes out. Results arrive by three ways: header fields in the
 * reader's Clip, items in the recording sink, and errors in the collected log. Items follow the
 * header in the stream or, when the record's flag is set, come from a file named D<number>.DAT
 * that FolderFiles looks up in the scratch folder. Many tests also check the stream position,
 * because the next record is read from wherever this one stops.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/folder_files.h"
#include "fixtures/recording_sink.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "log/import_log.h"
#include "log/log_sections.h"
#include "reader/clip_record_reader.h"
#include "reader/sidecar_files.h"

namespace qb {
namespace {

using fixtures::ClipSpec;
using fixtures::ItemSpec;
using fixtures::ReadAll;
using fixtures::TempDir;

// A clip record test: a scratch folder for data files and the context's collected log entries.
class LoggedTest : public ::testing::Test {
 protected:
  const std::vector<fixtures::LogEntry>& Entries() const { return rec.t.log.entries; }
  // The items handed over for the clip read last.
  const std::vector<fixtures::RecordingSink::Item>& Items() const { return rec.sink.Items(); }

  TempDir tmp;
  // gtest builds a new fixture object for each test, so the log and the sink start out fresh, but
  // loops inside one test share them.
  fixtures::RecordingContext rec;
  // Initialised from rec, so it has to stay declared after it: members are set up in declaration
  // order.
  ImportContext& ctx = rec.ctx;
};

// Sets the payload alone and leaves the other fields at their defaults, so a test can spoil just
// one of them, such as length or storageType.
ItemSpec Text(const std::string& payload) {
  ItemSpec i;
  i.payload = payload;
  return i;
}

using ClipRecord = LoggedTest;

// The writer stores the same values in each round, and the version in the tag decides which of
// them are read. Icons appear from 400 (399 gives 0), the auxiliary number from 503 (502 gives 0),
// the URL is there at 510 but not at 503, and the locale is there at 530 but not at 510. CLIP0510
// counts as 510, CLIP_51x as 51, and COLL_530 reads like CLIP_530.
TEST_F(ClipRecord, FieldsFollowTheRecordVersion) {
  const struct {
    const char* tag;
    int layout;
    std::int32_t icons, aux, locale;
    const char* url;
  } cases[] = {
      {"CLIP_530", 530, 7, 3, 1033, "http://x"},
      {"CLIP0510", 510, 7, 3, 0, "http://x"},
      {"CLIP_503", 503, 7, 3, 0, ""},
      {"CLIP_502", 502, 7, 0, 0, ""},
      {"CLIP_400", 400, 7, 0, 0, ""},
      {"CLIP_399", 399, 0, 0, 0, ""},
      {"CLIP_51x", 51, 0, 0, 0, ""},
      {"COLL_530", 530, 7, 3, 1033, "http://x"},
  };
  for (const auto& c : cases) {
    ClipSpec spec;
    spec.tag = c.tag;
    spec.layout = c.layout;
    spec.icons = 7;
    spec.auxNumber = 3;
    spec.sourceUrl = "http://x";
    spec.items = {Text("hi")};
    // Qualified, because plain ClipRecord names the test fixture here.
    const auto bytes = fixtures::ClipRecord(spec);
    MemoryStream s(bytes);
    fixtures::FolderFiles side(tmp.Dir());
    ClipRecordReader reader(ctx, "Import", kNullGuid, 99);
    // Taken before the read, so it must refer to the reader's own clip for the checks below to see
    // what ReadRecord fills in.
    const Clip& clip = reader.Result();
    ASSERT_TRUE(reader.ReadRecord(s, side)) << c.tag;
    EXPECT_EQ(clip.title, "Clip") << c.tag;
    EXPECT_EQ(clip.creator, "Notepad");
    EXPECT_EQ(clip.icons, c.icons) << c.tag;
    EXPECT_EQ(clip.auxNumber, c.aux) << c.tag;
    EXPECT_EQ(clip.locale, c.locale) << c.tag;
    EXPECT_EQ(clip.sourceUrl, c.url) << c.tag;
    // A field read or skipped under the wrong version would leave the stream short of the end.
    EXPECT_EQ(s.Position(), s.Size()) << c.tag;
  }
}

// CLIPPING has no digits, CLIP_510x has nine characters instead of eight, and CLIP_000 gives
// version zero. Each is then taken as the title itself, with the creator next in the stream.
TEST_F(ClipRecord, ATagWithoutVersionIsTheTitle) {
  for (const char* tag : {"CLIPPING", "CLIP_510x", "CLIP_000"}) {
    ClipSpec spec;
    spec.tag = tag;
    spec.layout = 0;
    spec.items = {Text("hi")};
    const auto bytes = fixtures::ClipRecord(spec);
    MemoryStream s(bytes);
    fixtures::FolderFiles side(tmp.Dir());
    ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
    const Clip& clip = reader.Result();
    EXPECT_TRUE(reader.ReadRecord(s, side));
    EXPECT_EQ(clip.title, tag);
    EXPECT_EQ(clip.creator, "Notepad");
  }
}

TEST_F(ClipRecord, ItemsComeFromTheDataFileWhenTheFlagIsSet) {
  ClipSpec spec;
  spec.itemNumber = -5;
  // The flag is not limited to 1; 2 also sends the reader to the data file.
  spec.hasDataFile = 2;
  spec.items = {Text("one"), Text("two")};
  fixtures::WriteFile(tmp / "D-5.DAT", fixtures::ItemRecords(spec.items));
  auto bytes = fixtures::ClipRecord(spec);
  bytes.push_back(0xAB);  // the next record begins right after the flag
  MemoryStream s(bytes);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  ASSERT_TRUE(reader.ReadRecord(s, side));
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(Items().at(1).bytes, (std::vector<std::uint8_t>{'t', 'w', 'o'}));
  // Just the extra byte is left, so the items were not looked for in the stream.
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(bytes.size() - 1));
}

TEST_F(ClipRecord, AMissingDataFileIsOneStreamErrorAndNoClip) {
  ClipSpec spec;
  spec.itemNumber = 17;
  spec.hasDataFile = 1;
  spec.items = {Text("one")};
  const auto bytes = fixtures::ClipRecord(spec);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  EXPECT_FALSE(reader.ReadRecord(s, side));
  EXPECT_TRUE(Items().empty());
  ASSERT_EQ(Entries().size(), 1u);
  // A file that is not there is logged as Detail, while one that is there but cannot be read is a
  // Failure.
  EXPECT_EQ(Entries()[0].level, LogLevel::Detail);
  EXPECT_EQ(Entries()[0].section, log_section::kClipDataFile);
  // rfind with start position 0 can match at the very beginning alone, so a result of 0 means the
  // message starts with this text.
  EXPECT_EQ(Entries()[0].message.rfind("Stream Error: ", 0), 0u) << Entries()[0];
  EXPECT_NE(Entries()[0].message.find("D17.DAT"), std::string::npos);
}

#ifdef __linux__
TEST_F(ClipRecord, ADataFileThatFailsToReadIsOneStreamErrorAndNoClip) {
  // /proc/self/mem fails its first read with EIO, as a failing disk would.
  ClipSpec spec;
  spec.itemNumber = 17;
  spec.hasDataFile = 1;
  spec.items = {Text("one")};
  // The link lets D17.DAT be found under its name, so the error comes from reading and not from a
  // missing file.
  std::filesystem::create_symlink("/proc/self/mem", tmp / "D17.DAT");
  const auto bytes = fixtures::ClipRecord(spec);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  EXPECT_FALSE(reader.ReadRecord(s, side));
  EXPECT_TRUE(Items().empty());
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0].level, LogLevel::Failure);
  EXPECT_EQ(Entries()[0].section, log_section::kClipDataFile);
  EXPECT_EQ(
      Entries()[0].message.rfind("Stream Error: Read error on \"" + tmp.Dir() + "D17.DAT\"", 0), 0u)
      << Entries()[0];
}
#endif

TEST_F(ClipRecord, SidecarNamesAreFoundWhateverTheirLetterCase) {
  ClipSpec spec;
  spec.itemNumber = 7;
  spec.hasDataFile = 1;
  spec.items = {Text("one")};
  // The other tests use the form D7.DAT; on a case-sensitive file system a plain lookup of that
  // name would miss this file.
  fixtures::WriteFile(tmp / "d7.dat", fixtures::ItemRecords(spec.items));
  const auto bytes = fixtures::ClipRecord(spec);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  EXPECT_TRUE(reader.ReadRecord(s, side));
}

TEST_F(ClipRecord, NoItemsOrTooFewBytesLeftMeanNoClip) {
  ClipSpec none;
  none.clipDataCount = 0;
  ClipSpec negative;
  negative.clipDataCount = -3;
  for (const ClipSpec& spec : {none, negative}) {
    const auto bytes = fixtures::ClipRecord(spec);
    MemoryStream s(bytes);
    fixtures::FolderFiles side(tmp.Dir());
    ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
    EXPECT_FALSE(reader.ReadRecord(s, side));
    EXPECT_EQ(s.Position(), s.Size());
  }
  // Exactly ten bytes left before the item: it is not read.
  ClipSpec shortOne;
  shortOne.clipDataCount = 1;
  // The spec announces one item but holds none, so the ten zero bytes stand where the item would
  // begin.
  auto bytes = fixtures::ClipRecord(shortOne);
  bytes.resize(bytes.size() + 10, 0);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  EXPECT_FALSE(reader.ReadRecord(s, side));
  EXPECT_EQ(s.Position(), s.Size() - 10);
}

TEST_F(ClipRecord, AnErrorInAnItemEndsTheClipWithOneLogLine) {
  ClipSpec spec;
  spec.itemNumber = 17;
  spec.title = "Meeting notes";
  ItemSpec bad = Text("x");
  // A length of -1 ends the clip, unlike the unknown storage type in the next test, which costs
  // one item. ReadRecord returns false even though "kept" has already reached the sink.
  bad.length = -1;
  spec.items = {Text("kept"), bad, Text("never read")};
  const auto bytes = fixtures::ClipRecord(spec);
  MemoryStream s(bytes);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  EXPECT_FALSE(reader.ReadRecord(s, side));
  EXPECT_EQ(Items().size(), 1u);
  EXPECT_EQ(Entries(),
            (std::vector<fixtures::LogEntry>{
                {LogLevel::Failure, log_section::kClipItemFailed, "17[Meeting notes]"}}));
}

TEST_F(ClipRecord, AClipIsKeptWhenAnyItemLoaded) {
  ItemSpec badType = Text("");
  badType.storageType = 7;
  const struct {
    std::vector<ItemSpec> items;
    std::size_t kept;
  } cases[] = {
      {{Text("a"), badType, Text("c")}, 2},
      {{Text("a"), Text("b"), badType}, 2},  // the last one failing does not drop the others
      {{badType}, 0},
  };
  for (const auto& c : cases) {
    ClipSpec spec;
    spec.items = c.items;
    const auto bytes = fixtures::ClipRecord(spec);
    MemoryStream s(bytes);
    fixtures::FolderFiles side(tmp.Dir());
    ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
    EXPECT_EQ(reader.ReadRecord(s, side), c.kept > 0);
    // The sink is shared by the three rounds, so the second count of 2 holds because it starts
    // anew for each clip.
    EXPECT_EQ(Items().size(), c.kept);
    EXPECT_EQ(s.Position(), s.Size());
  }
}

TEST_F(ClipRecord, ARecordCutShortKeepsTheConstructionValues) {
  ClipSpec spec;
  const auto full = fixtures::ClipRecord(spec);
  // A length byte and 8 tag characters, then a length byte and the 4 of "Clip", make 14 bytes.
  const fixtures::Bytes cut(full.begin(), full.begin() + 1 + 8 + 1 + 4);  // tag and title only
  MemoryStream s(cut);
  fixtures::FolderFiles side(tmp.Dir());
  ClipRecordReader reader(ctx, "Import", kNullGuid, 0);
  const Clip& clip = reader.Result();
  EXPECT_FALSE(reader.ReadRecord(s, side));
  EXPECT_EQ(clip.title, "Clip");
  // The creator was never reached, so it stays what the constructor was given; a full record
  // replaces it with "Notepad".
  EXPECT_EQ(clip.creator, "Import");
}

}  // namespace
}  // namespace qb

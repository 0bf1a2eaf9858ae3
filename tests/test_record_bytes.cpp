// Records of the version-5 files written out byte by byte, read through the readers: each layout
// where a field appears (present at its version, absent just below), and damage at known offsets.
// None of these bytes come from the fixture writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "fixtures/folder_files.h"
#include "fixtures/recording_sink.h"
#include "fixtures/test_context.h"
#include "reader/clip_item_reader.h"
#include "reader/clip_record_reader.h"
#include "reader/collection_reader.h"
#include "reader/sidecar_files.h"

namespace qb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The values every collection header below holds where its version has the field:
//   accept new clips 0 (1 when absent), four dropped bytes A1..A4, LMType, three dropped bytes
//   B1..B3, the dropped byte C1 before version 500, retention values 7 and 9, new clips go 3,
//   title "Tx", stored icon index 32, dropped D1..d4 (501), accept duplicates 1 (502), dropped
//   E1..E4 (503), stored sort column 3 and its ascending flag (504), favorite 1 (505), 2 clips.
struct HeaderCase {
  const char* name;
  Bytes bytes;
  std::uint8_t acceptNew, lmType;
  std::int32_t retention, ilIndex;
  std::uint8_t acceptDup;
  std::int32_t sortColumn;
  std::uint8_t sortAscending, favorite;
};

// Each row is one field of the record.
// clang-format off
const HeaderCase kHeaders[] = {
    {"tag without version: the oldest layout",
     {4, 'C', 'O', 'L', 'L',                   // tag
      0xA1, 0xA2, 0xA3, 0xA4, 0,               // dropped, LMType 0
      0xB1, 0xB2, 0xB3, 0xC1,                  // dropped
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,      // retention 0 and 1, new clips go
      2, 'T', 'x', 2, 0, 0, 0},                // title, clip count
     1, 0, 7, 8, 0, -2, 0, 0},
    {"negative version: the oldest layout",
     {8, 'C', 'O', 'L', 'L', '_', '-', '5', '0',
      0xA1, 0xA2, 0xA3, 0xA4, 2,
      0xB1, 0xB2, 0xB3, 0xC1,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 2, 0, 0, 0},
     1, 2, 250, 9, 0, -2, 0, 0},
    {"400: no accept-new-clips byte",
     {8, 'C', 'O', 'L', 'L', '_', '4', '0', '0',
      0xA1, 0xA2, 0xA3, 0xA4, 2,
      0xB1, 0xB2, 0xB3, 0xC1,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 2, 0, 0, 0},
     1, 2, 250, 9, 0, -2, 0, 0},
    {"401: the accept-new-clips byte",
     {8, 'C', 'O', 'L', 'L', '_', '4', '0', '1', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 3,
      0xB1, 0xB2, 0xB3, 0xC1,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 2, 0, 0, 0},
     0, 3, 200, -1, 0, -2, 0, 0},
    {"499: the dropped byte, the icon index from LMType",
     {8, 'C', 'O', 'L', 'L', '_', '4', '9', '9', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 1,
      0xB1, 0xB2, 0xB3, 0xC1,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 2, 0, 0, 0},
     0, 1, 9, 10, 0, -2, 0, 0},
    {"500: no dropped byte, the stored icon index",
     {8, 'C', 'O', 'L', 'L', '_', '5', '0', '0', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 1,
      0xB1, 0xB2, 0xB3,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 32, 0, 0, 0,                // title, stored icon index
      2, 0, 0, 0},
     0, 1, 9, 30, 0, -2, 0, 0},
    {"501: four dropped bytes after the icon index",
     {8, 'C', 'O', 'L', 'L', '_', '5', '0', '1', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 1,
      0xB1, 0xB2, 0xB3,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 32, 0, 0, 0,
      0xD1, 0xD2, 0xD3, 0xD4,
      2, 0, 0, 0},
     0, 1, 9, 30, 0, -2, 0, 0},
    {"502: the accept-duplicates byte",
     {8, 'C', 'O', 'L', 'L', '_', '5', '0', '2', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 0,
      0xB1, 0xB2, 0xB3,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 32, 0, 0, 0,
      0xD1, 0xD2, 0xD3, 0xD4, 1,
      2, 0, 0, 0},
     0, 0, 7, 30, 1, -2, 0, 0},
    {"503: four more dropped bytes",
     {8, 'C', 'O', 'L', 'L', '_', '5', '0', '3', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 1,
      0xB1, 0xB2, 0xB3,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 32, 0, 0, 0,
      0xD1, 0xD2, 0xD3, 0xD4, 1,
      0xE1, 0xE2, 0xE3, 0xE4,
      2, 0, 0, 0},
     0, 1, 9, 30, 1, -2, 0, 0},
    {"504: the sort column and its direction",
     {8, 'C', 'O', 'L', 'L', '_', '5', '0', '4', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 1,
      0xB1, 0xB2, 0xB3,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 32, 0, 0, 0,
      0xD1, 0xD2, 0xD3, 0xD4, 1,
      0xE1, 0xE2, 0xE3, 0xE4,
      3, 0, 0, 0, 0,                           // stored sort column 3, descending
      2, 0, 0, 0},
     0, 1, 9, 30, 1, -4, 0, 0},
    {"505: the favorite byte",
     {8, 'C', 'O', 'L', 'L', '_', '5', '0', '5', 0,
      0xA1, 0xA2, 0xA3, 0xA4, 1,
      0xB1, 0xB2, 0xB3,
      7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0,
      2, 'T', 'x', 32, 0, 0, 0,
      0xD1, 0xD2, 0xD3, 0xD4, 1,
      0xE1, 0xE2, 0xE3, 0xE4,
      3, 0, 0, 0, 2,                           // ascending: any byte but 0, kept as read
      1,                                       // favorite
      2, 0, 0, 0},
     0, 1, 9, 30, 1, 4, 2, 1},
};
// clang-format on

TEST(RecordBytes, CollectionHeaderOfEveryLayout) {
  for (const auto& c : kHeaders) {
    SCOPED_TRACE(c.name);
    fixtures::TestContext t;
    CollectionReader reader(t.ctx);
    MemoryStream s(c.bytes);
    fixtures::FolderFiles none;
    reader.ReadCollection(s, none);
    const Collection& coll = reader.Result();
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(coll.title, "Tx");
    EXPECT_EQ(coll.acceptNewClips, c.acceptNew);
    EXPECT_EQ(coll.lmType, c.lmType);
    EXPECT_EQ(coll.retentionLimit, c.retention);
    EXPECT_EQ(coll.newClipsGo, 3);
    EXPECT_EQ(coll.ilIndex, c.ilIndex);
    EXPECT_EQ(coll.acceptDuplicates, c.acceptDup);
    EXPECT_EQ(coll.sortColumn, c.sortColumn);
    EXPECT_EQ(coll.sortAscending, c.sortAscending);
    EXPECT_EQ(coll.favorite, c.favorite);
    ASSERT_FALSE(t.shell.lines.empty());
    EXPECT_EQ(t.shell.lines.front(), "Collection [Tx] has 2 clips");
    EXPECT_EQ(t.ctx.counters.clipsSkipped, 2);  // announced, but the file holds none
  }
}

TEST(RecordBytes, CollectionHeaderCutInsideTheSortColumn) {
  // The 505 header up to the first byte of the stored sort column (03): the other three bytes
  // keep the creation value -2 (FE FF FF FF), so the field holds FFFFFF03; one is added, and with
  // no direction byte read (0) the result is negated.
  Bytes bytes = kHeaders[std::size(kHeaders) - 1].bytes;
  const std::size_t sortColumnAt = 1 + 8 + 1 + 4 + 1 + 3 + 12 + 3 + 4 + 4 + 1 + 4;
  ASSERT_EQ(bytes[sortColumnAt], 3);
  bytes.resize(sortColumnAt + 1);
  fixtures::TestContext t;
  CollectionReader reader(t.ctx);
  MemoryStream s(bytes);
  fixtures::FolderFiles none;
  reader.ReadCollection(s, none);
  const Collection& coll = reader.Result();
  const auto held = static_cast<std::int32_t>(0xFFFFFF03u);
  EXPECT_EQ(coll.sortColumn, -(held + 1));
  EXPECT_EQ(coll.sortAscending, 0);
  EXPECT_EQ(coll.favorite, 0);
  EXPECT_EQ(coll.ilIndex, 30);
  EXPECT_EQ(t.shell.lines.front(), "Collection [Tx] has 0 clips");
}

// The values every clip record below holds where its version has the field: title "Ti", creator
// "Cr", icons 7 (400), the date-time 45000.5, a clip flag whose low byte is 5, item number 17,
// aux number 3 (503), 5 items announced, source URL "u" (510), locale 1033 (530), no data file.
// No item follows, so none is read.
struct ClipCase {
  const char* name;
  Bytes bytes;
  const char* title;
  std::int32_t icons, aux;
  const char* url;
  std::int32_t locale;
};

// Each row is one field of the record.
// clang-format off
const ClipCase kClips[] = {
    {"tag without version: the tag is the title",
     {8, 'C', 'L', 'I', 'P', 'P', 'I', 'N', 'G',
      2, 'C', 'r',                                    // creator
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,             // date-time 45000.5
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0,               // clip flag, item number
      5, 0, 0, 0, 0},                                 // items announced, data-file flag
     "CLIPPING", 0, 0, "", 0},
    {"negative version: a title, nothing of 400 and later",
     {8, 'C', 'L', 'I', 'P', '_', '-', '5', '1',
      2, 'T', 'i', 2, 'C', 'r',
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0,
      5, 0, 0, 0, 0},
     "Ti", 0, 0, "", 0},
    {"399: no icons",
     {8, 'C', 'L', 'I', 'P', '_', '3', '9', '9',
      2, 'T', 'i', 2, 'C', 'r',
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0,
      5, 0, 0, 0, 0},
     "Ti", 0, 0, "", 0},
    {"400: icons",
     {8, 'C', 'L', 'I', 'P', '_', '4', '0', '0',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,           // title, creator, icons
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0,
      5, 0, 0, 0, 0},
     "Ti", 7, 0, "", 0},
    {"502: no aux number",
     {8, 'C', 'L', 'I', 'P', '_', '5', '0', '2',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0,
      5, 0, 0, 0, 0},
     "Ti", 7, 0, "", 0},
    {"503: the aux number",
     {8, 'C', 'L', 'I', 'P', '_', '5', '0', '3',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0, 3, 0, 0, 0,   // ..., aux number
      5, 0, 0, 0, 0},
     "Ti", 7, 3, "", 0},
    {"509: no source URL",
     {8, 'C', 'L', 'I', 'P', '_', '5', '0', '9',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0, 3, 0, 0, 0,
      5, 0, 0, 0, 0},
     "Ti", 7, 3, "", 0},
    {"510: the source URL",
     {8, 'C', 'L', 'I', 'P', '_', '5', '1', '0',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0, 3, 0, 0, 0,
      5, 0, 0, 0, 1, 'u', 0},                         // ..., source URL, data-file flag
     "Ti", 7, 3, "u", 0},
    {"529: no locale",
     {8, 'C', 'L', 'I', 'P', '_', '5', '2', '9',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0, 3, 0, 0, 0,
      5, 0, 0, 0, 1, 'u', 0},
     "Ti", 7, 3, "u", 0},
    {"530: the locale",
     {8, 'C', 'L', 'I', 'P', '_', '5', '3', '0',
      2, 'T', 'i', 2, 'C', 'r', 7, 0, 0, 0,
      0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40,
      5, 0xFF, 0xFF, 0xFF, 17, 0, 0, 0, 3, 0, 0, 0,
      5, 0, 0, 0, 1, 'u', 9, 4, 0, 0, 0},             // ..., source URL, locale, flag
     "Ti", 7, 3, "u", 1033},
};
// clang-format on

const Bytes& Clip530() { return kClips[std::size(kClips) - 1].bytes; }

// Offsets in the 530 record: the title's length byte, the aux number, the items announced.
constexpr std::size_t kClipTitleAt = 9;
constexpr std::size_t kClipAuxAt = 35;
constexpr std::size_t kClipCountAt = 39;

TEST(RecordBytes, ClipRecordOfEveryLayout) {
  for (const auto& c : kClips) {
    SCOPED_TRACE(c.name);
    fixtures::TestContext t;
    ClipRecordReader reader(t.ctx, "Import", kNullGuid, 99);
    MemoryStream s(c.bytes);
    fixtures::FolderFiles side;
    EXPECT_FALSE(reader.ReadRecord(s, side));  // no item read: the clip is not exported
    const Clip& clip = reader.Result();
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(clip.title, c.title);
    EXPECT_EQ(clip.creator, "Cr");
    EXPECT_EQ(clip.icons, c.icons);
    EXPECT_EQ(clip.timestamp, 45000.5);
    EXPECT_EQ(clip.clipFlag, 5);
    EXPECT_EQ(clip.itemNumber, 17);
    EXPECT_EQ(clip.auxNumber, c.aux);
    EXPECT_EQ(clip.clipDataCount, 5);
    EXPECT_EQ(clip.sourceUrl, c.url);
    EXPECT_EQ(clip.locale, c.locale);
    EXPECT_EQ(clip.hasDataFile, 0);
  }
}

// Clip-data items: storage type 00 AA BB CC (the low byte 0: inline), format name "Text", format
// number 1, aux value 11223344, the aux flag 9 (510), then the payload length 3 and "hi" and a 0.
// A marker byte EE follows each record.
struct ItemCase {
  const char* name;
  Bytes bytes;
  std::uint8_t auxFlag;
};

// Each row is one field of the record.
// clang-format off
const ItemCase kItems[] = {
    {"509: no aux flag",
     {13, 'T', 'C', 'L', 'I', 'P', 'D', 'A', 'T', 'A', '_', '5', '0', '9',
      0x00, 0xAA, 0xBB, 0xCC,                         // storage type
      4, 'T', 'e', 'x', 't', 1, 0,                    // format name and number
      0x44, 0x33, 0x22, 0x11,                         // aux value
      3, 0, 0, 0, 'h', 'i', 0, 0xEE},                 // payload length, payload, marker
     1},
    {"510: the aux flag",
     {13, 'T', 'C', 'L', 'I', 'P', 'D', 'A', 'T', 'A', '_', '5', '1', '0',
      0x00, 0xAA, 0xBB, 0xCC,
      4, 'T', 'e', 'x', 't', 1, 0,
      0x44, 0x33, 0x22, 0x11, 9,                      // aux value, aux flag
      3, 0, 0, 0, 'h', 'i', 0, 0xEE},
     9},
    {"tag without version: no aux flag",
     {9, 'T', 'C', 'L', 'I', 'P', 'D', 'A', 'T', 'A',
      0x00, 0xAA, 0xBB, 0xCC,
      4, 'T', 'e', 'x', 't', 1, 0,
      0x44, 0x33, 0x22, 0x11,
      3, 0, 0, 0, 'h', 'i', 0, 0xEE},
     1},
    {"three characters after the tenth: +510 is 51",
     {14, 'T', 'C', 'L', 'I', 'P', 'D', 'A', 'T', 'A', '_', '+', '5', '1', '0',
      0x00, 0xAA, 0xBB, 0xCC,
      4, 'T', 'e', 'x', 't', 1, 0,
      0x44, 0x33, 0x22, 0x11,
      3, 0, 0, 0, 'h', 'i', 0, 0xEE},
     1},
};
// clang-format on

const Bytes& Item510() { return kItems[1].bytes; }

// Offsets in the 510 item: the format name's length byte, the payload length.
constexpr std::size_t kItemNameAt = 18;
constexpr std::size_t kItemLengthAt = 30;

TEST(RecordBytes, ClipDataItemBeforeAndFromTheAuxFlag) {
  for (const auto& c : kItems) {
    SCOPED_TRACE(c.name);
    fixtures::TestContext t;
    ClipItem item(17);
    MemoryStream s(c.bytes);
    fixtures::FolderFiles side;
    EXPECT_TRUE(ReadClipItem(t.ctx, s, 17, side, item));
    EXPECT_EQ(s.Position(), s.Size() - 1);  // at the marker
    EXPECT_EQ(item.formatName, "Text");
    EXPECT_EQ(item.format, 1u);
    EXPECT_EQ(item.auxValue, 0x11223344u);
    EXPECT_EQ(item.auxFlag, c.auxFlag);
    ASSERT_TRUE(item.dataBlock);
    EXPECT_EQ(item.dataBlock->bytes, (UninitBytes{'h', 'i', 0}));
  }
}

TEST(RecordBytes, ImageItemsEndAfterTheAuxFields) {
  const Bytes cases[] = {
      {13,   'T',  'C',  'L',  'I', 'P', 'D', 'A', 'T', 'A', '_', '5', '0', '9',
       1,    0,    0,    0,    6,   'B', 'I', 'T', 'M', 'A', 'P', 2,   0,  // bitmap file
       0x44, 0x33, 0x22, 0x11, 0xEE},
      {13,   'T',  'C',  'L',  'I', 'P', 'D', 'A', 'T', 'A', '_',
       '5',  '1',  '0',  2,    0,   0,   0,   1,   'M', 3,   0,  // metafile file
       0x44, 0x33, 0x22, 0x11, 9,   0xEE},
  };
  for (const Bytes& bytes : cases) {
    fixtures::TestContext t;
    ClipItem item(17);
    MemoryStream s(bytes);
    fixtures::FolderFiles side;
    EXPECT_FALSE(ReadClipItem(t.ctx, s, 17, side, item));  // no image file
    EXPECT_EQ(s.Position(), s.Size() - 1);
    EXPECT_EQ(item.auxValue, 0x11223344u);
    EXPECT_FALSE(item.dataBlock);
  }
}

TEST(RecordBytes, AnItemTagWithoutDigitsAfterItsTenthCharacterIsRefused) {
  const Bytes bytes = {13, 'T', 'C', 'L', 'I', 'P', 'D', 'A', 'T', 'A', '_', '5', 'x', '0', 0,
                       0,  0,   0,   0,   1,   0,   0,   0,   0,   0,   0,   0,   0,   0};
  fixtures::TestContext t;
  ClipItem item(17);
  MemoryStream s(bytes);
  fixtures::FolderFiles side;
  EXPECT_THROW(ReadClipItem(t.ctx, s, 17, side, item), ConvertError);
  EXPECT_EQ(s.Position(), 14);  // stopped right after the tag
}

TEST(RecordBytes, ClipItemsFollowTheDataFileFlag) {
  Bytes bytes = Clip530();
  bytes[kClipCountAt] = 1;
  const Bytes& item = Item510();
  bytes.insert(bytes.end(), item.begin(), item.end() - 1);  // without the marker
  fixtures::RecordingContext rec;
  ClipRecordReader reader(rec.ctx, "Import", kNullGuid, 0);
  MemoryStream s(bytes);
  fixtures::FolderFiles side;
  ASSERT_TRUE(reader.ReadRecord(s, side));
  EXPECT_EQ(s.Position(), s.Size());
  const auto& items = rec.sink.Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.at(0).auxFlag, 9);
  EXPECT_EQ(items.at(0).bytes, (Bytes{'h', 'i', 0}));
}

// Damage to the 530 clip record: bytes set at known offsets, then the file ends at `end`. The
// clip is made with the aux number 11223344; a field the end cuts keeps its earlier bytes.
TEST(RecordBytes, ClipRecordCutShort) {
  const std::string earlierTitle = "Unknown: Import";
  std::string longTitle = earlierTitle;
  longTitle.resize(32, '\0');
  longTitle.replace(0, 2, "Ti");
  const struct {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> set;
    std::size_t end;
    std::string title;
    std::int32_t aux;
  } cases[] = {
      {"title length 32, two bytes left",
       {{kClipTitleAt, 32}},
       kClipTitleAt + 3,
       longTitle,
       0x11223344},
      {"aux number cut after two bytes",
       {{kClipAuxAt, 0xAA}, {kClipAuxAt + 1, 0xBB}},
       kClipAuxAt + 2,
       "Ti",
       0x1122BBAA},
      {"file ends before the title", {}, kClipTitleAt, earlierTitle, 0x11223344},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Clip530();
    for (const auto& [at, value] : c.set) bytes[at] = value;
    bytes.resize(c.end);
    fixtures::TestContext t;
    ClipRecordReader reader(t.ctx, "Import", kNullGuid, 0x11223344);
    MemoryStream s(bytes);
    fixtures::FolderFiles side;
    EXPECT_FALSE(reader.ReadRecord(s, side));
    const Clip& clip = reader.Result();
    EXPECT_EQ(clip.title, c.title);
    EXPECT_EQ(clip.auxNumber, c.aux);
    EXPECT_EQ(clip.clipDataCount, 0);
  }
}

// Damage to the 510 item (without its marker byte): bytes set at known offsets, then the end.
TEST(RecordBytes, ClipDataItemCutShort) {
  std::string cutName = "Te";
  cutName.resize(20, '\0');
  const struct {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> set;
    std::size_t end;
    std::string formatName;
    std::uint8_t auxFlag;
    Bytes payload;
  } cases[] = {
      // The block holds the bytes that exist, not the length announced.
      {"payload length 10, three bytes left",
       {{kItemLengthAt, 10}},
       kItemLengthAt + 7,
       "Text",
       9,
       {'h', 'i', 0}},
      {"payload length cut after two bytes", {}, kItemLengthAt + 2, "Text", 9, {}},
      {"format name length 20, two bytes left",
       {{kItemNameAt, 20}},
       kItemNameAt + 3,
       cutName,
       1,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Item510();
    for (const auto& [at, value] : c.set) bytes[at] = value;
    bytes.resize(c.end);
    fixtures::TestContext t;
    ClipItem item(17);
    MemoryStream s(bytes);
    fixtures::FolderFiles side;
    EXPECT_TRUE(ReadClipItem(t.ctx, s, 17, side, item));
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(item.formatName, c.formatName);
    EXPECT_EQ(item.auxFlag, c.auxFlag);
    ASSERT_TRUE(item.dataBlock);
    EXPECT_EQ(item.dataBlock->bytes, UninitBytes(c.payload.begin(), c.payload.end()));
  }
}

}  // namespace
}  // namespace qb

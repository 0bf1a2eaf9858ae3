/*
 * Writes collection files from a CollSpec, reads them through a CollectionReader and checks the
 * header values, the progress lines and the clip counters. Stored header values are not simply
 * copied: the version in the tag decides which fields count, and several results are derived from
 * others. Each case makes its own TestContext, since the shell lines, the log and the counters
 * gather there during a read. The later tests cover files that are empty, cut short or announce
 * more clips than they hold.
 */
#include <gtest/gtest.h>

#include "fixtures/folder_files.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "reader/collection_reader.h"

namespace qb {
namespace {

using fixtures::CollSpec;

struct Header {
  std::string tag;
  std::uint8_t lmType;
  std::int32_t ilIndex;
  std::int32_t sortColumn;
  std::uint8_t sortAscending;
  std::uint8_t favorite = 0;
};

// Returns a copy because the reader ends with this function. Counters, log and shell lines stay in
// t for the caller, and loadedClips is filled when it is given.
Collection Read(fixtures::TestContext& t, const fixtures::Bytes& bytes,
                std::int32_t* loadedClips = nullptr) {
  CollectionReader reader(t.ctx);
  MemoryStream s(bytes);
  fixtures::FolderFiles none;
  reader.ReadCollection(s, none);
  if (loadedClips != nullptr) *loadedClips = reader.LoadedClipCount();
  return reader.Result();
}

// LMType picks the retention limit: 0 takes the first stored count (7), 1 the second (9), 2 gives
// 250 and 3 gives 200. From version 500 the ilIndex is the stored value less 2, so 10 gives 8;
// below that LMType decides, with 0, 1, 2 and 3 giving 8, 10, 9 and -1. At 504 and 505 the sort
// column is the stored value plus one, negated when the ascending flag is 0, so 4 gives 5 or -5. A
// stored -12 falls back to -2.
TEST(CollectionHeader, VersionRulesAndDerivedValues) {
  const struct {
    CollSpec spec;
    std::uint8_t acceptNew;
    std::int32_t retention, ilIndex, sortColumn;
    std::uint8_t sortAscending, favorite, acceptDup;
  } cases[] = {
      // tag, layout, acceptNew, LMType, ret0, ret1, newClipsGo, title, stored ILIndex, acceptDup,
      // stored sort, asc, fav
      {{"COLL_505", 505, 0, 1, 7, 9, 1, "T", 10, 2, 4, 0, 3, {}, {}}, 0, 9, 8, -5, 0, 3, 2},
      {{"COLL_505", 505, 1, 0, 7, 9, 1, "T", 10, 1, 9, 0, 1, {}, {}}, 1, 7, 8, -10, 0, 1, 1},
      {{"COLL_505", 505, 1, 2, 7, 9, 1, "T", 3, 0, -12, 1, 0, {}, {}}, 1, 250, 1, -2, 1, 0, 0},
      {{"COLL_504", 504, 1, 2, 7, 9, 1, "T", 3, 0, 4, 2, 0, {}, {}}, 1, 250, 1, 5, 2, 0, 0},
      {{"COLL_503", 503, 1, 3, 7, 9, 1, "T", 3, 1, 4, 1, 1, {}, {}}, 1, 200, 1, -2, 0, 0, 1},
      {{"COLL_500", 500, 1, 1, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 1, 9, 8, -2, 0, 0, 0},
      {{"COLL_499", 499, 0, 1, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 0, 9, 10, -2, 0, 0, 0},
      {{"COLL_401", 401, 0, 3, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 0, 200, -1, -2, 0, 0, 0},
      {{"COLL_400", 400, 0, 0, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 1, 7, 8, -2, 0, 0, 0},
      {{"COLL_50", 0, 0, 2, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 1, 250, 9, -2, 0, 0, 0},
      {{"coll_505", 0, 0, 2, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 1, 250, 9, -2, 0, 0, 0},
      {{"", 0, 0, 1, 7, 9, 1, "T", 10, 1, 4, 1, 1, {}, {}}, 1, 9, 10, -2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    fixtures::TestContext t;
    const Collection coll = Read(t, fixtures::CollectionFile(c.spec));
    SCOPED_TRACE(c.spec.tag + " LMType " + std::to_string(c.spec.lmType));
    EXPECT_EQ(coll.title, "T");
    // A stored 0 counts from version 401 on. At 400, and for tags without a usable version such as
    // COLL_50 or coll_505, it comes out as 1.
    EXPECT_EQ(coll.acceptNewClips, c.acceptNew);
    EXPECT_EQ(coll.retentionLimit, c.retention);
    EXPECT_EQ(coll.ilIndex, c.ilIndex);
    EXPECT_EQ(coll.sortColumn, c.sortColumn);
    EXPECT_EQ(coll.sortAscending, c.sortAscending);
    EXPECT_EQ(coll.favorite, c.favorite);
    EXPECT_EQ(coll.acceptDuplicates, c.acceptDup);
    EXPECT_EQ(coll.listType, 0);
    EXPECT_EQ(coll.sortKey, 1010);
  }
}

TEST(CollectionHeader, AnEmptyFileKeepsTheCreationValues) {
  fixtures::TestContext t;
  const Collection c = Read(t, {});
  EXPECT_EQ(c.lmType, 2);
  EXPECT_EQ(c.retentionLimit, 250);
  EXPECT_EQ(c.ilIndex, 9);
  EXPECT_EQ(c.sortColumn, -2);
  EXPECT_EQ(c.title, "");
  // Even with nothing read, the collection is announced and saved.
  EXPECT_EQ(t.shell.lines,
            (std::vector<std::string>{"Collection [] has 0 clips", "Saving COLL [] to XML"}));
  EXPECT_EQ(t.doc.CountNodes(t.doc.Root()), 15);
}

TEST(CollectionHeader, AHeaderCutShortKeepsWhatTheFieldsHeld) {
  fixtures::TestContext t;
  CollSpec spec;  // version 505, stored ILIndex 10
  fixtures::Bytes bytes = fixtures::CollectionHeader(spec);
  // The first 1 + 8 are the tag with its length byte, and the last 1 is the title's length byte.
  // With the ten-character default title the index begins at byte 41, so 42 bytes are kept.
  const std::size_t ilIndexAt = 1 + 8 + 1 + 4 + 4 + 12 + 1 + spec.title.size();
  bytes.resize(ilIndexAt + 1);  // one byte of the stored ILIndex
  const Collection c = Read(t, bytes);
  // The low byte 10 replaced the low byte of the creation value 1; then 2 is subtracted.
  EXPECT_EQ(c.ilIndex, 8);
  // The sort column keeps its creation value -2 and is derived as usual: (-2 + 1) negated.
  EXPECT_EQ(c.sortColumn, 1);
  EXPECT_EQ(t.shell.lines.front(), "Collection [Collection] has 0 clips");
}

TEST(CollectionHeader, TheFirstClipRecordFollowsTheHeaderInEveryLayout) {
  const struct {
    const char* tag;
    int layout;
  } cases[] = {{"COLL_505", 505}, {"COLL_503", 503}, {"COLL_499", 499}, {"OLD", 0}};
  for (const auto& [tag, layout] : cases) {
    fixtures::TestContext t;
    CollSpec spec;
    spec.tag = tag;
    spec.layout = layout;
    spec.title = "0123456789";
    spec.clips.push_back({});
    spec.clips[0].title = "first clip";
    spec.clips[0].items.push_back({});
    spec.clips[0].items[0].payload = "x";
    const fixtures::Bytes bytes = fixtures::CollectionFile(spec);
    // The fixed size pins the writer's layout; otherwise a writer and a reader wrong in the same
    // way would still agree.
    if (std::string(tag) == "COLL_505") {
      EXPECT_EQ(fixtures::CollectionHeader(spec).size(), 64u);
    }
    Read(t, bytes);
    EXPECT_EQ(t.ctx.counters.clipsLoaded, 1) << tag;
    // The title comes out whole only if the header read ended exactly where the clip record
    // begins.
    EXPECT_EQ(t.shell.lines.back(), " Saving CLIP [first clip] to XML") << tag;
  }
}

TEST(CollectionHeader, ClipCountsOfZeroOrLessReadNoClip) {
  for (std::int32_t count : {0, -1}) {
    fixtures::TestContext t;
    CollSpec spec;
    spec.clipCount = count;
    // A clip record is present in the file, so it is the count and not the end of the data that
    // stops the reading.
    spec.clips.push_back({});
    Read(t, fixtures::CollectionFile(spec));
    EXPECT_EQ(t.shell.lines.front(),
              "Collection [Collection] has " + std::to_string(count) + " clips");
    EXPECT_EQ(t.ctx.counters.clipsLoaded + t.ctx.counters.clipsSkipped, 0);
  }
}

TEST(CollectionHeader, AnnouncedClipsBeyondTheEndAreSkippedAtOnce) {
  fixtures::TestContext t;
  CollSpec spec;
  spec.clips.push_back({});
  spec.clips[0].items.push_back({});
  spec.clips[0].items[0].payload = "hello";
  // Still fits a 32-bit signed integer. One clip is loaded, which leaves 1999999999 to be counted
  // as skipped without trying each of them.
  spec.clipCount = 2000000000;
  std::int32_t loaded = 0;
  Read(t, fixtures::CollectionFile(spec), &loaded);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(t.ctx.counters.clipsLoaded, 1);
  EXPECT_EQ(t.ctx.counters.clipsSkipped, 1999999999);
  // The clips that are not there are told in one line, not one per announced record.
  ASSERT_EQ(t.log.entries.size(), 1u);
  EXPECT_EQ(
      t.log.entries[0],
      (fixtures::LogEntry{
          LogLevel::Failure, "TClipColl.LoadFromFile",
          "Error: [Collection] the file ends after 1 of 2000000000 clips; 1999999999 skipped"}));
}

}  // namespace
}  // namespace qb

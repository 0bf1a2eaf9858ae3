// Where a folder sits in its store: the root the suggestion names, the census of a store, and the
// data directories that are only part of one.
#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>
#include <string>

#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "reader/store_census.h"
#include "run/partial_store.h"
#include "run/store_suggestion.h"

namespace qb {
namespace {

using fixtures::TempDir;

fixtures::CollSpec Coll(const std::string& title, int clips, std::optional<int> announced = {}) {
  fixtures::CollSpec c;
  c.title = title;
  for (int i = 1; i <= clips; ++i)
    c.clips.push_back(fixtures::MakeClip(i, title + " " + std::to_string(i),
                                         {fixtures::TextItem("text")}, 45000.0));
  c.clipCount = announced;
  return c;
}

// store/A (2 clips) holds B (1), which holds C (3 announced, 1 written); store/D (1);
// store/Plain holds E (1) but no collection file of its own; store/x.old/F is never read.
class StoreRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteCollection(store + "/A/", Coll("A", 2));
    fixtures::WriteCollection(store + "/A/B/", Coll("B", 1));
    fixtures::WriteCollection(store + "/A/B/C/", Coll("C", 1, 3));
    fixtures::WriteCollection(store + "/D/", Coll("D", 1));
    fixtures::WriteCollection(store + "/Plain/E/", Coll("E", 1));
    fixtures::WriteCollection(store + "/x.old/F/", Coll("F", 1));
  }
  TempDir tmp;
  const std::string store = tmp / "store";
};

TEST_F(StoreRoot, TheCensusCountsTheCollectionsTheWalkReadsAndTheClipsTheirHeadersAnnounce) {
  const StoreCensus c = CensusOf(store);
  EXPECT_EQ(c.collections, 4);  // A, B, C, D: Plain is not entered, x.old has a dot
  EXPECT_EQ(c.clips, 2 + 1 + 3 + 1);
  EXPECT_GT(c.bytes, 0);
  EXPECT_GT(c.lastChange, 0);
  EXPECT_EQ(CensusOf(store + "/A").collections, 2);
  EXPECT_EQ(CensusOf(tmp / "missing").collections, 0);
  // A count asked to stop reads no further.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(CensusOf(store, stop.get_token()).collections, 0);
  EXPECT_FALSE(PartOfStore(store + "/A", stop.get_token()).has_value());
}

TEST_F(StoreRoot, TheSuggestionNamesTheTopmostFolderWhoseCollectionsIncludeTheOneGiven) {
  const struct {
    std::string given, meant;
  } cases[] = {
      {store + "/A/B/_COLL.QB4", store},  // the collection file of a nested collection
      {store + "/A/B/C", store},          // a collection folder without collections below
      {store + "/A/B/C/", store},
      {store + "/D/_COLL.QB4", store},
      {store + "/Plain/E", store + "/Plain"},  // the walk never reaches E from the store
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(SuggestDataDirectory(c.given).value_or("(none)"), c.meant);
  }
  EXPECT_EQ(StoreRootOf(store), store);
  EXPECT_EQ(StoreRootOf(store + "/A/B"), store);
}

TEST_F(StoreRoot, ADataDirectoryThatIsOnlyPartOfAStoreIsToldWithTheStoresRootAndCounts) {
  const auto own = PartOfStore(store + "/A");
  ASSERT_TRUE(own.has_value());
  EXPECT_TRUE(own->ownCollection);
  EXPECT_EQ(own->root, store);
  EXPECT_EQ(own->store.collections, 4);
  EXPECT_EQ(own->store.clips, 7);
  EXPECT_EQ(own->part.collections, 2);  // B and C
  EXPECT_EQ(
      PartialStoreWarning(*own),
      "\"" + store + "/A\" is part of the store at \"" + store +
          "\" (4 collections, 7 clips): its own collection is not read, and only 2 "
          "collections below it are converted (4 clips).  To convert the whole store, give \"" +
          store + "\".");
  EXPECT_EQ(PartialStoreNote(*own),
            "The data directory is part of the store at \"" + store + "\".");

  const auto beside = PartOfStore(store + "/Plain/");
  ASSERT_TRUE(beside.has_value());
  EXPECT_FALSE(beside->ownCollection);
  EXPECT_EQ(beside->root, store);
  EXPECT_EQ(beside->part.collections, 1);
  EXPECT_NE(
      PartialStoreWarning(*beside).find(": only 1 collection below it is converted (1 clip)."),
      std::string::npos);

  EXPECT_FALSE(PartOfStore(store).has_value());             // the whole store
  EXPECT_FALSE(PartOfStore(store + "/A/B/C").has_value());  // nothing below: the run refuses it
  // Two stores side by side are no part of each other.
  fixtures::WriteCollection(tmp / "other/Notes/", Coll("Notes", 1));
  EXPECT_FALSE(PartOfStore(tmp / "other").has_value());
}

}  // namespace
}  // namespace qb

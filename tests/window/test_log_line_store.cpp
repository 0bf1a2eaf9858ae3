// The log box's lines as a list shows them: what the list is told after each change, and the text
// of the rows chosen for a copy.
#include <gtest/gtest.h>

#include "window/log_line_store.h"

namespace qb::window {
namespace {

TEST(LogLineStore, TellsNewRowsAndTheReplacedLastRowOnce) {
  LogLineStore store;
  store.Set({"help", ""});
  LogChanges set = store.TakeChanges();
  EXPECT_TRUE(set.any && set.reset);
  EXPECT_EQ(set.count, 2u);
  EXPECT_FALSE(set.replaced);
  EXPECT_FALSE(store.TakeChanges().any);  // told already

  store.Append("Saving CLIP");
  store.Append("Writing 10%");
  const LogChanges added = store.TakeChanges();
  EXPECT_TRUE(added.any);
  EXPECT_FALSE(added.reset);
  EXPECT_EQ(added.count, 4u);
  EXPECT_FALSE(added.replaced);

  // A row the list has: redrawn; a row it has not been told of: only counted.
  store.ReplaceLast("Writing 50%");
  const LogChanges replaced = store.TakeChanges();
  EXPECT_TRUE(replaced.any);
  EXPECT_EQ(replaced.count, 4u);
  EXPECT_EQ(replaced.replaced, 3u);
  store.Append("Writing 0%");
  store.ReplaceLast("Writing 100%");
  const LogChanges newRow = store.TakeChanges();
  EXPECT_EQ(newRow.count, 5u);
  EXPECT_FALSE(newRow.replaced);
  EXPECT_EQ(store.Line(3), "Writing 50%");
  EXPECT_EQ(store.Line(4), "Writing 100%");
  EXPECT_FALSE(store.TakeChanges().any);
}

TEST(LogLineStore, ReplacingInAnEmptyStoreAddsTheLine) {
  LogLineStore store;
  store.ReplaceLast("only");
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.Line(0), "only");
  const LogChanges changes = store.TakeChanges();
  EXPECT_EQ(changes.count, 1u);
  EXPECT_FALSE(changes.replaced);
}

TEST(LogLineStore, TheTextOfRowsIsTheirLinesJoinedByCrLf) {
  LogLineStore store;
  store.Set({"first", "", "caf\xC3\xA9", "last"});
  struct Case {
    std::vector<std::size_t> rows;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{0}, "first"},
      {{0, 1, 2, 3}, "first\r\n\r\ncaf\xC3\xA9\r\nlast"},
      {{1, 3}, "\r\nlast"},
      {{2, 9}, "caf\xC3\xA9"},  // a row past the end is left out
  };
  for (const Case& c : cases) EXPECT_EQ(store.TextOf(c.rows), c.text) << c.rows.size();
}

}  // namespace
}  // namespace qb::window

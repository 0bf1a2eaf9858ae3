// Log lines cut into rows of a fixed number of characters, as a box of that width shows them, and
// the rows kept in step with the lines as they are added, replaced and copied.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "window/log_line_store.h"
#include "window/log_wrap.h"

namespace qb::window {
namespace {

// A box `width` characters wide (UTF-8 characters, not bytes); `calls` counts the lines measured.
RowMeasure CharactersPerRow(std::size_t width, std::size_t surelyFits = 0,
                            std::size_t* calls = nullptr) {
  RowMeasure measure;
  measure.surelyFits = surelyFits;
  measure.fit = [width, calls](std::string_view text) {
    if (calls != nullptr) ++*calls;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
      if (characters == width) return at;
      ++characters;
    }
    return text.size();
  };
  return measure;
}

std::vector<std::string> Rows(std::string_view line, const RowMeasure& measure) {
  std::vector<RowSpan> spans;
  WrapLine(line, measure, spans);
  std::vector<std::string> rows;
  rows.reserve(spans.size());
  for (const RowSpan& span : spans) rows.emplace_back(line.substr(span.start, span.length));
  return rows;
}

std::vector<std::string> Rows(const LogLineStore& store) {
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < store.RowCount(); ++row) rows.emplace_back(store.RowText(row));
  return rows;
}

TEST(LogWrap, CutsAtSpacesAndWordsLongerThanARowWhereTheyMust) {
  struct Case {
    std::string line;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"", {""}},
      {"short", {"short"}},
      {"exactly10!", {"exactly10!"}},
      {"one two three four", {"one two", "three four"}},
      {"one two   three", {"one two", "three"}},  // the spaces at the cut show nowhere
      {"0123456789abcdef", {"0123456789", "abcdef"}},
      {"see C:\\a\\very\\long\\path\\x.xml now",
       {"see", "C:\\a\\very\\", "long\\path\\", "x.xml now"}},
      {"ten chars! next", {"ten chars!", "next"}},  // a space just past the room ends the row
      {"  indented words", {"  indented", "words"}},
      {"caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9", {"caf\xC3\xA9 caf\xC3\xA9", "caf\xC3\xA9"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
        "\xC3\xA9"}},
  };
  const RowMeasure measure = CharactersPerRow(10);
  for (const Case& c : cases) EXPECT_EQ(Rows(c.line, measure), c.rows) << c.line;
  // A row too narrow for any character still shows one.
  EXPECT_EQ(Rows("ab c", CharactersPerRow(0)), (std::vector<std::string>{"a", "b", "c"}));
  // Without a measure a line is one row.
  EXPECT_EQ(Rows("one two three four", RowMeasure{}),
            (std::vector<std::string>{"one two three four"}));
}

TEST(LogWrap, MeasuresALineThatSurelyFitsNotAtAllAndAnyOtherOncePerRow) {
  std::size_t calls = 0;
  const RowMeasure measure = CharactersPerRow(10, 4, &calls);
  EXPECT_EQ(Rows("abcd", measure), (std::vector<std::string>{"abcd"}));
  EXPECT_EQ(calls, 0u);
  EXPECT_EQ(Rows("abcdef", measure), (std::vector<std::string>{"abcdef"}));
  EXPECT_EQ(calls, 1u);
  EXPECT_EQ(Rows("one two three four", measure),
            (std::vector<std::string>{"one two", "three four"}));
  EXPECT_EQ(calls, 3u);
}

TEST(LogLineStore, KeepsTheRowsOfItsLinesAsTheyChange) {
  LogLineStore store;
  store.SetMeasure(CharactersPerRow(10));
  store.Set({"Read the store and write one file", "", "Saving CLIP"});
  EXPECT_EQ(Rows(store), (std::vector<std::string>{"Read the", "store and", "write one", "file", "",
                                                   "Saving", "CLIP"}));
  LogChanges changes = store.TakeChanges();
  EXPECT_TRUE(changes.reset);
  EXPECT_EQ(changes.count, 7u);

  // Appended lines: only new rows.
  store.Append("Writing 0%");
  changes = store.TakeChanges();
  EXPECT_FALSE(changes.reset);
  EXPECT_FALSE(changes.replaced);
  EXPECT_EQ(changes.count, 8u);

  // The last line replaced by a longer one: its first row redrawn, one row more.
  store.ReplaceLast("Writing 50% of 2 files");
  EXPECT_EQ(Rows(store).back(), "files");
  changes = store.TakeChanges();
  EXPECT_FALSE(changes.reset);
  EXPECT_EQ(changes.replaced, 7u);
  EXPECT_EQ(changes.count, 10u);
  EXPECT_EQ(store.LineOfRow(9), 3u);

  // By a shorter one: the list shows rows that are gone, so it is shown anew.
  store.ReplaceLast("Done");
  changes = store.TakeChanges();
  EXPECT_TRUE(changes.reset);
  EXPECT_EQ(changes.count, 8u);
  EXPECT_EQ(Rows(store).back(), "Done");

  // A narrower box: every line cut again, the lines themselves untouched.
  store.SetMeasure(CharactersPerRow(5));
  EXPECT_EQ(store.RowCount(), 12u);
  EXPECT_EQ(store.Line(0), "Read the store and write one file");
  EXPECT_TRUE(store.TakeChanges().reset);
}

TEST(LogLineStore, ACopyGivesEachLineOfTheChosenRowsOnce) {
  LogLineStore store;
  store.SetMeasure(CharactersPerRow(10));
  store.Set({"Read the store and write one file", "", "Saving CLIP", "Done"});
  // Rows: 0-3 line 0, 4 line 1, 5-6 line 2, 7 line 3.
  struct Case {
    std::vector<std::size_t> rows;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{1}, "Read the store and write one file"},
      {{0, 1, 2, 3}, "Read the store and write one file"},
      {{0, 1, 2, 3, 4, 5, 6, 7}, "Read the store and write one file\r\n\r\nSaving CLIP\r\nDone"},
      {{3, 6}, "Read the store and write one file\r\nSaving CLIP"},
      {{4, 5, 99}, "\r\nSaving CLIP"},
  };
  for (const Case& c : cases) EXPECT_EQ(store.TextOf(c.rows), c.text) << c.rows.size();
}

}  // namespace
}  // namespace qb::window

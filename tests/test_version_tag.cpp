/*
 * Checks how a version number is cut from a fixed place in a record's tag: one function turns
 * malformed digits into a number or 0, the other throws on them.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "reader/version_tag.h"

namespace qb {
namespace {

TEST(RecordVersion, TakesCharactersSixToEightOfAnEightCharacterTag) {
  const struct {
    const char* tag;
    // When true, the CLIP prefix is accepted as well; COLL passes either way.
    bool clipTags;
    // Digits before a bad character still count, but a minus sign is then lost: "-5x" gives 5,
    // "-51" gives -51.
    std::int32_t v;
  } cases[] = {
      {"COLL_505", false, 505}, {"COLL0505", false, 505},
      {"COLL_50", false, 0},  // 7 characters
      {"coll_505", false, 0},   {"", false, 0},
      {"CLIP_510", false, 0},  // CLIP only for clips
      {"CLIP0510", true, 510},  {"COLL_530", true, 530},
      {"CLIPPING", true, 0},    {"CLIP_51x", true, 51},
      {"CLIP_510x", true, 0},   {"CLIP_-5x", true, 5},
      {"CLIP_-51", true, -51},  {"CLIP_$1F", true, 31},
      {"CLIP_0x1", true, 1},    {"CLIP_ 42", true, 42},
      {"CLIP_000", true, 0},    {"CLIP_+7 ", true, 7},
      {"CLIP_x", true, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RecordVersion(c.tag, c.clipTags), c.v) << c.tag;
}

TEST(ClipDataVersion, TakesCharactersElevenToThirteenStrictly) {
  EXPECT_EQ(ClipDataVersion("TCLIPDATA"), 0);
  EXPECT_EQ(ClipDataVersion("TCLIPDATA_510"), 510);
  EXPECT_EQ(ClipDataVersion("TCLIPDATA_51"), 51);
  EXPECT_EQ(ClipDataVersion("TCLIPDATA_510_and_more"), 510);
  EXPECT_EQ(ClipDataVersion("TCLIPDATA_ -5"), -5);
  EXPECT_EQ(ClipDataVersion("OTHER_TAG_510"), 0);
  // "TCLIPDATA5" throws because its digit is the tenth character, leaving eleven to thirteen
  // empty; the bare nine-character tag gives 0.
  for (const char* bad :
       {"TCLIPDATA5", "TCLIPDATA_5x", "TCLIPDATA_$1F", "TCLIPDATA_-", "TCLIPDATA_5 "}) {
    EXPECT_THROW(ClipDataVersion(bad), ConvertError) << bad;
  }
}

}  // namespace
}  // namespace qb

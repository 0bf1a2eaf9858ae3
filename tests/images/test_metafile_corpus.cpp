// The metafile loader and MetafileToBytes over third-party EMF and WMF files: the kinds are told
// by content, the bytes for the export are the file's own (EMF) or behind a new placeable header.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>

#include "common/errors.h"
#include "common/le_fields.h"
#include "image/images.h"
#include "image/metafile.h"
#include "images/corpus_index.h"
#include "images/expect_invalid.h"
#include "reader/image_file.h"

namespace qb::image {
namespace {

using Row = test::CorpusRow;

// Refused, with a word of the message: no header at all, a header record larger than the
// metafile, a file shorter than its header states, and Windows metafiles without a placeable
// header.
const std::map<std::string, std::string> kRefused = {
    {"libemf2svg/emf-corrupted/bad_corrupted_2014-12-02-215338.emf", "larger than the metafile"},
    {"libemf2svg/emf-corrupted/bad_corrupted_2014-12-02-215428.emf", "neither"},
    {"libemf2svg/emf-corrupted/bad_corrupted_2016-02-02-220639.emf",
     "shorter than its header states"},
    {"libemf2svg/emf-corrupted/bad_corrupted_2016-02-02-225639.emf",
     "shorter than its header states"},
    {"libemf2svg/emf-corrupted/bad_corrupted_2017-02-11-230400.emf",
     "shorter than its header states"},
    {"libwmf/p0000001.wmf", "neither"},
    {"libwmf/p0000016.wmf", "neither"},
    {"libwmf/text.wmf", "neither"},
};

std::vector<long> Numbers(const std::string& facts, const std::string& pattern, std::size_t count) {
  std::smatch m;
  if (!std::regex_search(facts, m, std::regex(pattern))) return {};
  std::vector<long> out;
  for (std::size_t i = 1; i <= count; ++i) out.push_back(std::stol(m[i].str()));
  return out;
}

class Metafiles : public ::testing::TestWithParam<Row> {};

// The index holds one row for each of the 165 metafiles kept in the corpus folders; a missing index
// fails here, naming its path.
TEST(MetafileIndex, IndexIsThere) { EXPECT_EQ(test::CorpusRows("metafiles.tsv").size(), 165u); }

TEST_P(Metafiles, LoadAndGiveTheirBytesOrAreRefused) {
  const Row& row = GetParam();
  const std::string path = test::ThirdPartyDir() + row.at("file");
  const auto refused = kRefused.find(row.at("file"));
  if (refused != kRefused.end()) {
    test::ExpectInvalidImage([&] { LoadMetafileFromFile(path); }, refused->second);
    return;
  }
  const std::vector<std::uint8_t> file = test::ReadFileBytes(path);
  const Metafile m = LoadMetafileFromFile(path);
  EXPECT_EQ(m.bytes, file);
  const std::vector<std::uint8_t> out = MetafileToBytes(m);
  const std::string& facts = row.at("header_facts");
  const std::string& kind = row.at("kind");

  if (kind.rfind("EMF", 0) == 0) {
    ASSERT_EQ(m.kind, Metafile::Kind::Enhanced);
    const auto stated = Numbers(facts, R"(nBytes (\d+))", 1);
    const auto frame = Numbers(facts, R"(frame\(0\.01mm\) (-?\d+),(-?\d+),(-?\d+),(-?\d+))", 4);
    ASSERT_EQ(stated.size(), 1u);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(m.widthHmm, frame[2] - frame[0]);
    EXPECT_EQ(m.heightHmm, frame[3] - frame[1]);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(stated[0]));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), file.begin()));
    return;
  }
  ASSERT_EQ(kind, "WMF-placeable");
  ASSERT_EQ(m.kind, Metafile::Kind::Windows);
  const auto box = Numbers(facts, R"(bbox (-?\d+),(-?\d+),(-?\d+),(-?\d+) inch (\d+))", 5);
  ASSERT_EQ(box.size(), 5u);
  const double perInch = static_cast<double>(box[4]);
  EXPECT_EQ(m.resolution, box[4]);
  EXPECT_EQ(m.widthHmm, std::lround(static_cast<double>(box[2] - box[0]) * 2540.0 / perInch));
  EXPECT_EQ(m.heightHmm, std::lround(static_cast<double>(box[3] - box[1]) * 2540.0 / perInch));

  ASSERT_EQ(out.size(), file.size());
  const auto word = [&out](std::size_t at) {
    return FromLittleEndian<std::uint16_t>(out.data() + at);
  };
  EXPECT_EQ(FromLittleEndian<std::uint32_t>(out.data()), 0x9AC6CDD7u);
  EXPECT_EQ(word(4), 0) << "handle";
  EXPECT_EQ(word(6), 0) << "left";
  EXPECT_EQ(word(8), 0) << "top";
  // Every resolution here is at most 2540 units per inch, so the size survives the round trip.
  EXPECT_EQ(static_cast<std::int16_t>(word(10)), box[2] - box[0]) << "right";
  EXPECT_EQ(static_cast<std::int16_t>(word(12)), box[3] - box[1]) << "bottom";
  EXPECT_EQ(word(14), box[4]) << "resolution";
  EXPECT_EQ(FromLittleEndian<std::uint32_t>(out.data() + 16), 0u) << "reserved";
  std::uint16_t all = 0;
  for (std::size_t at = 0; at < 22; at += 2) all ^= word(at);
  EXPECT_EQ(all, 0) << "checksum";
  EXPECT_TRUE(std::equal(out.begin() + 22, out.end(), file.begin() + 22));
}

INSTANTIATE_TEST_SUITE_P(Files, Metafiles,
                         ::testing::ValuesIn(test::CorpusRowsOrNone("metafiles.tsv")),
                         [](const auto& p) { return test::TestNameOf(p.param); });

}  // namespace
}  // namespace qb::image

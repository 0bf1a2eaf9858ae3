/*
 * Turns a tab-separated index into rows keyed by the header line's column names, for tests that
 * run over image files. Paths start from the compiled-in QB_TESTDATA_DIR. Unreadable files and
 * empty indexes raise std::runtime_error, which CorpusRowsOrNone turns into an empty list.
 */
#include "images/corpus_index.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace qb::test {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  // getline yields no cell after a final tab, so "a\t" would give one cell; this adds the empty
  // second one.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

}  // namespace

std::string ThirdPartyDir() { return std::string(QB_TESTDATA_DIR) + "/third_party/"; }

std::vector<std::map<std::string, std::string>> ReadTsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> names = SplitTabs(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = SplitTabs(line);
    std::map<std::string, std::string> row;
    // Short rows are filled with empty strings and surplus cells dropped, so every named column
    // can be looked up in every row.
    for (std::size_t i = 0; i < names.size(); ++i) row[names[i]] = i < cells.size() ? cells[i] : "";
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  // Stream buffer iterators copy each byte, whitespace included, which formatted reads would skip.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<CorpusRow> CorpusRows(const std::string& index) {
  const std::string path = ThirdPartyDir() + index;
  std::vector<CorpusRow> rows;
  for (auto& cells : ReadTsv(path)) rows.push_back({std::move(cells)});
  // A file with only a header line, or nothing at all, also ends here.
  if (rows.empty()) throw std::runtime_error("the corpus index " + path + " holds no rows");
  return rows;
}

std::vector<CorpusRow> CorpusRowsOrNone(const std::string& index) {
  try {
    return CorpusRows(index);
  } catch (const std::runtime_error&) {
    return {};
  }
}

std::string TestNameOf(const CorpusRow& row) {
  std::string name = row.at("file");
  for (char& c : name) {
    // The cast keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
    // For example, "a-b.bmp" becomes "a_b_bmp".
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace qb::test

// The third-party image corpora in the repository's test data: their folder and their tab-separated
// indexes.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace qb::test {

// The folder of the third-party corpora (with a trailing slash).
std::string ThirdPartyDir();

// Rows of a tab-separated file with a header line, each as column name to value.
std::vector<std::map<std::string, std::string>> ReadTsv(const std::string& path);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// One row of a corpus index, printed by its file name.
struct CorpusRow {
  std::map<std::string, std::string> cells;
  const std::string& at(const std::string& column) const { return cells.at(column); }
  friend void PrintTo(const CorpusRow& r, std::ostream* os) { *os << r.at("file"); }
};

// The rows of an index under ThirdPartyDir(). Throws std::runtime_error, naming the file, when the
// index cannot be read or holds no rows.
std::vector<CorpusRow> CorpusRows(const std::string& index);

// The same rows for instantiating tests over them: empty instead of throwing, so that the program's
// other tests still run; the test that counts the index's rows then fails with the cause.
std::vector<CorpusRow> CorpusRowsOrNone(const std::string& index);

// A test name made of a row's file name.
std::string TestNameOf(const CorpusRow& row);

}  // namespace qb::test

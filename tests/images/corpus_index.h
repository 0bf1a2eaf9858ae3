// The third-party image corpora beside the project: their folder and their tab-separated indexes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qb::test {

// The folder of the third-party corpora (with a trailing slash).
std::string ThirdPartyDir();

// Rows of a tab-separated file with a header line, each as column name to value.
std::vector<std::map<std::string, std::string>> ReadTsv(const std::string& path);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

}  // namespace qb::test

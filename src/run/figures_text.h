// Counts and sizes as the program writes them for people: "4,531 clips", "312 MB".
#pragma once
#include <cstdint>
#include <string>

namespace qb {

// The number with a comma between each group of three digits: "4,531".
std::string Thousands(std::int64_t n);

// "1 clip", "4,531 clips".
std::string CountText(std::int64_t n, const char* one, const char* many);

// Bytes in the largest unit of 1024 that keeps a number of at least 1: "512 bytes", "1.5 KB",
// "312 MB"; one decimal below 10.
std::string SizeText(std::int64_t bytes);

}  // namespace qb

// What a command line most likely meant when its data directory came in broken: the hints that
// follow the usual messages, with the line to type.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qb::cli {

// A data directory argument that holds a quotation mark and names no folder: on Windows,
// `"C:\Data\" -o x.xml` reaches the program as the one argument `C:\Data" -o x.xml`, since a
// backslash before a quotation mark keeps the mark. The explanation and the line to type.
std::optional<std::vector<std::string>> QuotationMarkHint(const std::string& dataDir);

// The arguments (without the program's name) hold more than one data directory, and one of them
// looks like a path: a path with spaces cut at them. The hint to quote it, the path rejoined.
std::optional<std::string> SpacedPathHint(const std::vector<std::string>& args);

}  // namespace qb::cli

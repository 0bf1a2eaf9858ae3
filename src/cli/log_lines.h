// The progress log's lines as a short overview shows them: which lines it keeps, and each on
// one line.
#pragma once
#include <string>

namespace qb {

// The lines of an overview: each collection's "Loading collection [...]", "Collection [...] has
// N clips" and "  Loaded [N] clips", the "Error: [...]" of one that failed, and the closing
// "Results: ..." of the walk.
bool IsOverviewLine(const std::string& line);

// The line with each line break inside it (CR LF, CR or LF, as a title may hold) as one space.
std::string OneLine(const std::string& line);

}  // namespace qb

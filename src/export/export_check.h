// The check of a written export: the file read back with the system's XML parser, compared with
// what the run wrote (WrittenDigests): well-formed, the same collections, clips and items, each
// element's text as written, every DATA text decodable, every PNG decoding to its bitmap's pixels.
#pragma once
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "export/written_digests.h"

namespace qb {

struct ExportCheck {
  std::int64_t collections = 0;
  std::int64_t clips = 0;
  std::int64_t items = 0;
  std::int64_t images = 0;
  // Each naming its place; empty when the file holds what was written. At most kMostProblems,
  // then how many more.
  std::vector<std::string> problems;
  bool Passed() const { return problems.empty(); }
};

inline constexpr std::size_t kMostProblems = 10;

// The file is read in parts of about partBytes, each beginning where an element below the root
// does, each parsed on a thread of its own (within a root element of its own: only the first
// holds the declaration, only the last the root's end tag). A stop asked for ends it after the
// parts being parsed, with a problem that says so (never a pass).
inline constexpr std::int64_t kPartBytes = std::int64_t{2} << 20;
ExportCheck CheckExport(const std::string& path, const WrittenDigests& written,
                        std::int64_t partBytes = kPartBytes, const std::stop_token& stop = {});

// "Verified: 12 collections, 4,531 clips, 9,021 items, 38 images", or the problems, one a line,
// after "The export does not hold what was written:".
std::string ExportCheckText(const ExportCheck& check);

}  // namespace qb

// The levels of import-log entries: bit values tested against the log's mask, and the one level
// that writes its message bare.
#pragma once
#include <cstdint>

namespace qb {

enum class LogLevel : std::int32_t {
  Trace = 1,    // each directory the walk enters
  Failure = 2,  // an item, a clip or an image that could not be read
  Session = 4,  // start-up and the user's commands
  Detail = 32,  // what the readers met on the way: files opened, damage mended, links refused
  Raw = 256,    // the message alone, without timestamp, level or section
};

inline constexpr std::int32_t kLogMask = 255;  // every level but Raw, which the mask never holds

}  // namespace qb

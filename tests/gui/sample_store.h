// A small version-5 store for the windows' tests.
#pragma once
#include <string>

namespace qb::gui::testing {

struct SampleStore {
  int collections = 0;
  int clips = 0;
};

// Writes a store below `dataDir` (ending with a separator): "Short-term" and "Long-term" at the
// top, "Recipes" inside "Long-term", each with a few text clips.
SampleStore WriteSampleStore(const std::string& dataDir);

}  // namespace qb::gui::testing

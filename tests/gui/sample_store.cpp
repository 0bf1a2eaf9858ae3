/*
 * Writes a small fixed store for the GUI tests, one directory per collection, and returns the
 * totals counted while writing, so expected figures follow the table of texts: here 3 collections
 * and 3 + 2 + 1 = 6 clips.
 */
#include "sample_store.h"

#include <vector>

#include "fixtures/v5_writer.h"

namespace qb::gui::testing {

namespace {

fixtures::CollSpec Collection(const std::string& title, const std::vector<std::string>& texts) {
  fixtures::CollSpec coll;
  coll.title = title;
  int number = 1;
  for (const std::string& text : texts) {
    fixtures::ClipSpec clip;
    clip.itemNumber = number++;
    clip.title = text.substr(0, 24);
    clip.items.push_back({});
    clip.items[0].payload = text;
    coll.clips.push_back(clip);
  }
  return coll;
}

}  // namespace

SampleStore WriteSampleStore(const std::string& dataDir) {
  const std::vector<std::pair<std::string, fixtures::CollSpec>> colls = {
      {"short-term/",
       Collection("Short-term", {"Meeting moved to 3 pm", "https://example.org/agenda",
                                 "Call the printer service"})},
      {"long-term/",
       Collection("Long-term", {"Account number 0042-7", "Shipping address: 12 Mill Lane"})},
      {"long-term/recipes/", Collection("Recipes", {"Pancakes: 2 eggs, 250 g flour, 500 ml milk"})},
  };
  SampleStore store;
  for (const auto& [dir, coll] : colls) {
    // The paths are joined as they stand, so a dataDir that isn't empty must end in a separator.
    fixtures::WriteCollection(dataDir + dir, coll);
    ++store.collections;
    store.clips += static_cast<int>(coll.clips.size());
  }
  return store;
}

}  // namespace qb::gui::testing

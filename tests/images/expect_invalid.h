// Expecting a load to fail with InvalidImageError whose message holds certain words.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"

namespace qb::test {

template <typename Load>
void ExpectInvalidImage(Load&& load, const std::string& words) {
  try {
    load();
    ADD_FAILURE() << "loaded, but \"" << words << "\" was expected";
  } catch (const InvalidImageError& e) {
    EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
  }
}

}  // namespace qb::test

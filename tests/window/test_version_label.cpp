// The about box's version label, shared by both windows: the release has at least two digits, the
// build is right-aligned in three characters.
#include <gtest/gtest.h>

#include "window/version_label.h"

namespace {

struct LabelCase {
  int major, minor, release, build;
  const char* label;
};

TEST(VersionLabel, FillsThePattern) {
  const LabelCase cases[] = {
      {1, 0, 2, 4, "v1.0.02 Build   4"},
      {0, 0, 0, 0, "v0.0.00 Build   0"},
      {5, 1, 10, 42, "v5.1.10 Build  42"},
      {7, 12, 345, 6789, "v7.12.345 Build 6789"},
      {65535, 65535, 65535, 65535, "v65535.65535.65535 Build 65535"},
  };
  for (const LabelCase& c : cases) {
    EXPECT_EQ(qb::window::VersionLabel(c.major, c.minor, c.release, c.build), c.label) << c.label;
  }
}

}  // namespace

// The about box's version label, shared by both windows: the four numbers of the file version as
// `--version` prints them.
#include <gtest/gtest.h>

#include "window/version_label.h"

namespace {

struct LabelCase {
  int major, minor, release, build;
  const char* label;
};

TEST(VersionLabel, FillsThePattern) {
  const LabelCase cases[] = {
      {1, 0, 2, 4, "Version 1.0.2.4"},
      {0, 0, 0, 0, "Version 0.0.0.0"},
      {5, 1, 10, 42, "Version 5.1.10.42"},
      {65535, 65535, 65535, 65535, "Version 65535.65535.65535.65535"},
  };
  for (const LabelCase& c : cases) {
    EXPECT_EQ(qb::window::VersionLabel(c.major, c.minor, c.release, c.build), c.label) << c.label;
  }
}

}  // namespace

// Where the window opens, and the folder the program is started with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/path_input.h"
#include "window/placement.h"
#include "window/program_arguments.h"

namespace qb::window {
namespace {

// Rectangles are written as left, top, width and height, so the expected place {294, 194, 692,
// 412} begins 294 from the left and 194 from the top.
struct PlaceCase {
  const char* name;
  Rect available;
  Rect expected;
};

class WindowPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlacement, CentredAtTheDesignSizeOrSmaller) {
  const PlaceCase& c = GetParam();
  // Half of the leftover space, rounded down, goes before the window and is added to the origin of
  // the available area. For the second screen that is 1920 + (1280 - 692) / 2 = 2214 and 30 + (770
  // - 412) / 2 = 209; a leftover of 1 halves to 0.
  EXPECT_EQ(PlaceWindow(c.available), c.expected);
}

// The design size is 692 by 412. 1280 by 800 at 100 %, 175 % (731 by 457, a task bar of 27
// below) and 200 % (640 by 400); a second screen to the right of the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    ::testing::Values(PlaceCase{"full_size", {0, 0, 1280, 800}, {294, 194, 692, 412}},
                      PlaceCase{"task_bar_at_175_percent", {0, 0, 731, 430}, {19, 9, 692, 412}},
                      PlaceCase{
                          "narrower_and_lower_at_200_percent", {0, 0, 640, 400}, {0, 0, 640, 400}},
                      PlaceCase{"second_screen", {1920, 30, 1280, 770}, {2214, 209, 692, 412}},
                      PlaceCase{"odd_leftover_goes_right", {0, 0, 693, 413}, {0, 0, 692, 412}},
                      PlaceCase{"nothing_available", {5, 5, 0, 0}, {5, 5, 0, 0}}),
    [](const ::testing::TestParamInfo<PlaceCase>& p) { return std::string(p.param.name); });

TEST(WindowPlacement, TheClientAreaIsInsideTheFrame) {
  // The frame's widths are given as left, top, right and bottom: 294 + 4 = 298 and 194 + 30 = 224,
  // then 692 - 8 = 684 and 412 - 34 = 378.
  EXPECT_EQ(ClientArea({294, 194, 692, 412}, {4, 30, 4, 4}), (Rect{298, 224, 684, 378}));
  // A frame larger than the window would leave 6 - 8 = -2 by 20 - 34 = -14; both sizes stop at 0
  // while the origin still moves in by 4 and 30.
  EXPECT_EQ(ClientArea({0, 0, 6, 20}, {4, 30, 4, 4}), (Rect{4, 30, 0, 0}));
}

TEST(WindowPlacement, TheMinimumNeverExceedsThePlace) {
  // Width and height are limited separately: a place of 426 by 266 cuts 530 to 426 but leaves 230
  // as it is.
  EXPECT_EQ(MinimumWithin({530, 230}, {0, 0, 692, 412}), (Size{530, 230}));
  EXPECT_EQ(MinimumWithin({530, 230}, {0, 0, 426, 266}), (Size{426, 230}));
  EXPECT_EQ(MinimumWithin({530, 230}, {0, 0, 320, 200}), (Size{320, 200}));
}

struct ArgumentCase {
  std::vector<std::string> arguments;
  std::string folder;
};

class WindowFolderArgument : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(WindowFolderArgument, IsTheFirstAfterTheProgramsName) {
  // A "--" directly after the program's name is skipped, which lets a folder begin with a dash.
  // With nothing after it, or with an empty list, the folder is empty.
  EXPECT_EQ(FolderArgument(GetParam().arguments), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFolderArgument,
    ::testing::Values(ArgumentCase{{"qb5to7-gui"}, ""}, ArgumentCase{{}, ""},
                      ArgumentCase{{"qb5to7-gui", "/srv/Quillbox5/Data"}, "/srv/Quillbox5/Data"},
                      ArgumentCase{{"qb5to7-gui", "/a", "/b"}, "/a"},
                      ArgumentCase{{"qb5to7-gui", "--", "-odd name"}, "-odd name"},
                      ArgumentCase{{"qb5to7-gui", "--"}, ""}));

// The help and the version are asked by the first argument only; after "--" a folder of such a
// name is a folder.
TEST(WindowProgramArguments, HelpAndVersionAreAskedBeforeAnyWindow) {
  const std::pair<std::vector<std::string>, ProgramRequest> cases[] = {
      {{"qb5to7-gui", "--help"}, ProgramRequest::Help},
      {{"qb5to7-gui", "-h"}, ProgramRequest::Help},
      {{"qb5to7-gui", "--version"}, ProgramRequest::Version},
      {{"qb5to7-gui", "-V"}, ProgramRequest::Version},
      {{"qb5to7-gui"}, ProgramRequest::Window},
      {{"qb5to7-gui", "/srv/Data"}, ProgramRequest::Window},
      {{"qb5to7-gui", "--", "--help"}, ProgramRequest::Window},
  };
  for (const auto& [arguments, request] : cases) {
    // The failure text takes the last argument, so a case added to this table needs at least one:
    // back() on an empty vector is undefined.
    EXPECT_EQ(RequestOf(arguments), request) << arguments.back();
  }
  EXPECT_EQ(FolderArgument({"qb5to7-gui", "--", "--help"}), "--help");
  std::size_t longest = 0, at = 0;
  const std::string help = ProgramHelpText();
  // Each round measures one line without its line break and then moves past that break.
  for (std::size_t end; (end = help.find('\n', at)) != std::string::npos; at = end + 1)
    longest = std::max(longest, end - at);
  EXPECT_LE(longest, 80u);
  EXPECT_EQ(ProgramVersionText("1.0.0.1"), "qb5to7-gui 1.0.0.1");
}

}  // namespace
}  // namespace qb::window

#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/command_line.h"

namespace qb::platform {
namespace {

// Only a console of its own closes with the program (started from the Explorer).
TEST(Console, WaitsBeforeClosingOnlyInAConsoleOfItsOwn) {
  const struct {
    unsigned long processes;
    bool waits;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {64, false}};
  for (const auto& c : cases) EXPECT_EQ(WaitsBeforeClosing(c.processes), c.waits) << c.processes;
}

// Into a file or a pipe the text goes as its UTF-8 bytes, whatever it holds.
TEST(Console, TextIntoAFileIsItsUtf8Bytes) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string text = "Export file: C:\\Дані 数据 \xF0\x9F\x99\x82\\x.xml";
  ASSERT_TRUE(WriteText(f, text));
  std::rewind(f);
  std::string back(text.size() + 8, '\0');
  back.resize(std::fread(back.data(), 1, back.size(), f));
  std::fclose(f);
  EXPECT_EQ(back, text);
}

TEST(Console, ArgumentsAreArgvShaped) {
  char program[] = "qb5to7";
  char data[] = "store";
  char* argv[] = {program, data, nullptr};
  Utf8Arguments args(2, argv);
  ASSERT_GE(args.Count(), 1);
  EXPECT_EQ(args.Values()[args.Count()], nullptr);
#ifdef _WIN32
  // Windows reads them again from the wide command line: this test program's own.
  EXPECT_NE(std::string(args.Values()[0]).find("platform_tests"), std::string::npos)
      << args.Values()[0];
#else
  ASSERT_EQ(args.Count(), 2);
  EXPECT_STREQ(args.Values()[0], "qb5to7");
  EXPECT_STREQ(args.Values()[1], "store");
#endif
}

}  // namespace
}  // namespace qb::platform

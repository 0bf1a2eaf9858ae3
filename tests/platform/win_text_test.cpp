/*
 * Checks the text and path conversions between UTF-8 and the wide strings of Windows: round trips,
 * the long path form and its removal, and whole paths made from loose ones.
 */
#include "platform/win_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qb::platform {
namespace {

TEST(WideText, Utf8AndWideRoundTrip) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"C:\\Data", L"C:\\Data"},
      {"Дані", L"\x0414\x0430\x043D\x0456"},
      {"数据", L"\x6570\x636E"},
      {"\xF0\x9F\x99\x82", L"\xD83D\xDE42"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Widen(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(Narrow(c.wide), c.utf8) << c.utf8;
  }
  // The literal is split because b is a hex digit and would join the escape. The stray byte
  // becomes one U+FFFD and its neighbours stay.
  EXPECT_EQ(Widen("a\xFF"
                  "b"),
            L"a\xFFFD"
            L"b");  // not UTF-8
}

TEST(WideText, LongPathsGetTheLongForm) {
  // 300 characters pass the classic Windows limit of 260, so the prefix is needed; a path that
  // already has it isn't given a second.
  const std::wstring longName(300, L'x');
  const struct {
    std::wstring whole;
    std::wstring expected;
  } cases[] = {
      {L"C:\\Data\\x.xml", L"C:\\Data\\x.xml"},
      {L"C:\\" + longName, L"\\\\?\\C:\\" + longName},
      {L"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + longName},
      {L"\\\\?\\C:\\" + longName, L"\\\\?\\C:\\" + longName},
  };
  for (const auto& c : cases) EXPECT_EQ(LongForm(c.whole), c.expected);
  EXPECT_EQ(FromSystemPath(L"\\\\?\\C:\\Дані"), "C:\\Дані");
  EXPECT_EQ(FromSystemPath(L"\\\\?\\UNC\\server\\share\\x"), "\\\\server\\share\\x");
  EXPECT_EQ(FromSystemPath(L"C:\\x"), "C:\\x");
}

TEST(WideText, SystemPathsAreMadeWhole) {
  EXPECT_EQ(SystemPath("C:/Data/./old/../Дані/x.xml"),
            L"C:\\Data\\\x0414\x0430\x043D\x0456\\x.xml");
  EXPECT_EQ(SystemPath(""), L"");
  EXPECT_EQ(SystemPath("NUL"), L"\\\\.\\NUL");  // a device stays a device
  // The dot step must go before the prefix is added, since Windows doesn't resolve such steps in
  // prefixed paths.
  const std::string longPath = "C:\\" + std::string(300, 'x') + "\\.\\y";
  EXPECT_EQ(SystemPath(longPath), L"\\\\?\\C:\\" + std::wstring(300, L'x') + L"\\y");
}

}  // namespace
}  // namespace qb::platform

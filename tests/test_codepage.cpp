/*
 * Checks that text in a named Windows code page is turned into UTF-8, and that an unknown name
 * makes the constructor throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/codepage.h"

namespace qb {
namespace {

// Byte 0x81 has no character in this code page and becomes U+0081, written C2 81. The explicit
// length of 3 keeps the NUL inside the string.
TEST(AnsiCodePage, WesternBytesBecomeUtf8AndUndefinedOnesKeepTheirNumber) {
  const platform::AnsiCodePage cp("WINDOWS-1252");
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},  // the euro sign
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\x9F\xFF", "\xC5\xB8\xC3\xBF"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cp.ToUtf8(c.in), c.out) << c.in;
}

TEST(AnsiCodePage, MultiByteCodePagesAreConvertedWhole) {
  const platform::AnsiCodePage cp("CP932");
  EXPECT_EQ(cp.ToUtf8("\x82\xA0-x"), "\xE3\x81\x82-x");  // HIRAGANA LETTER A
}

TEST(AnsiCodePage, AnUnknownNameIsRefused) {
  EXPECT_THROW(platform::AnsiCodePage("NO-SUCH-CODE-PAGE"), std::invalid_argument);
}

}  // namespace
}  // namespace qb

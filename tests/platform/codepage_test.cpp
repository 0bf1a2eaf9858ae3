/*
 * Checks the conversion of code page bytes to UTF-8 by passing short byte strings through
 * AnsiCodePage and comparing the results with expected bytes written as escapes. The page is
 * chosen at construction, where an unknown name throws, and ToUtf8 then converts whole strings.
 * Each test builds its own converters, so the tests share no state and can run in any order. On
 * Windows further tests tie the default page and the reported names to the system's.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qb::platform {
namespace {

TEST(AnsiCodePage, Western1252ToUtf8) {
  const AnsiCodePage cp("WINDOWS-1252");
  EXPECT_EQ(cp.ToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(cp.ToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
  EXPECT_EQ(cp.ToUtf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");
  // The length is given because a string built from the bare literal would end at the zero byte,
  // which must pass through.
  EXPECT_EQ(cp.ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(cp.ToUtf8(""), "");
}

TEST(AnsiCodePage, UndefinedBytesBecomeTheirOwnCodePoints) {
  const AnsiCodePage cp("WINDOWS-1252");
  // 0x81 has no character in this page, so it becomes U+0081, which UTF-8 writes as C2 81.
  EXPECT_EQ(cp.ToUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(cp.ToUtf8("\x8D\x8F\x90\x9D"), "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(AnsiCodePage, EveryByteOf1252GivesOneCharacter) {
  const AnsiCodePage cp("WINDOWS-1252");
  for (int b = 1; b < 256; ++b) {
    const std::string utf8 = cp.ToUtf8(std::string(1, static_cast<char>(b)));
    ASSERT_FALSE(utf8.empty()) << b;
    // Where char is signed, a byte such as 0xE2 would be negative and count as below 0x80.
    const auto lead = static_cast<unsigned char>(utf8[0]);
    // The lead byte states the length of a UTF-8 character: 0x80 gives E2 82 AC, E2 is below 0xF0,
    // so 3 bytes are expected. A second character would make the string longer.
    const std::size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    EXPECT_EQ(utf8.size(), expected) << "byte " << b;
  }
}

TEST(AnsiCodePage, NamesOfTheSamePageAgree) {
  // All four bytes are above ASCII, where code pages differ; plain letters would agree even
  // between different pages.
  const std::string sample = "\xC0\xE9\x80\x9F";
  const AnsiCodePage a("WINDOWS-1252");
  const AnsiCodePage b("CP1252");
  const AnsiCodePage c("windows-1252");
  EXPECT_EQ(a.ToUtf8(sample), b.ToUtf8(sample));
  EXPECT_EQ(a.ToUtf8(sample), c.ToUtf8(sample));
}

TEST(AnsiCodePage, OtherSingleBytePages) {
  EXPECT_EQ(AnsiCodePage("WINDOWS-1251").ToUtf8("\xC0\xFF"), "\xD0\x90\xD1\x8F");  // А я
  EXPECT_EQ(AnsiCodePage("WINDOWS-1250").ToUtf8("\x8A"), "\xC5\xA0");              // Š
  EXPECT_EQ(AnsiCodePage("CP437").ToUtf8("\x82"), "\xC3\xA9");                     // é
}

TEST(AnsiCodePage, MultiByteJapanese) {
  const AnsiCodePage cp("CP932");
  EXPECT_EQ(cp.ToUtf8("\x82\xA0"), "\xE3\x81\x82");  // あ
  // The literals are split before B because it is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(cp.ToUtf8("A\x93\xFA\x96\x7B"
                      "B"),
            "A\xE6\x97\xA5\xE6\x9C\xAC"
            "B");                                // A日本B
  EXPECT_EQ(cp.ToUtf8("\xB1"), "\xEF\xBD\xB1");  // half-width katakana
}

TEST(AnsiCodePage, UnknownNameIsRefused) {
  EXPECT_THROW(AnsiCodePage("NO-SUCH-PAGE"), std::invalid_argument);
  EXPECT_THROW(AnsiCodePage("99999"), std::invalid_argument);
}

// The refusal names the page refused and the forms a page may be given in.
TEST(AnsiCodePage, TheRefusalListsTheAcceptedForms) {
  // Caught by hand, as the message itself is examined.
  try {
    const AnsiCodePage refused("foo");
    FAIL() << "foo was taken";
  } catch (const std::invalid_argument& e) {
    const std::string text = e.what();
    for (const char* part : {"\"foo\"", "1252", "65001", "CP1252", "WINDOWS-1252", "UTF-8"}) {
      EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
  }
}

// Windows numbers UTF-8 as page 65001.
TEST(AnsiCodePage, Page65001IsUtf8) {
  for (const char* name : {"65001", "UTF-8"}) {
    EXPECT_EQ(AnsiCodePage(name).ToUtf8("caf\xC3\xA9 \xE6\x97\xA5"), "caf\xC3\xA9 \xE6\x97\xA5")
        << name;
  }
}

TEST(AnsiCodePage, BareNumberNamesThePage) {
  EXPECT_EQ(AnsiCodePage("1252").ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(AnsiCodePage("1251").ToUtf8("\xC0"), "\xD0\x90");
  EXPECT_EQ(AnsiCodePage("932").ToUtf8("\x82\xA0"), "\xE3\x81\x82");
}

TEST(AnsiCodePage, DefaultConverts) {
  const AnsiCodePage cp;
  // The default page depends on the machine, so only a name and ASCII text can be expected here.
  EXPECT_FALSE(cp.Name().empty());
  EXPECT_EQ(cp.ToUtf8("plain ASCII 123"), "plain ASCII 123");
}

#ifdef _WIN32
TEST(AnsiCodePage, DefaultIsTheSystemAnsiCodePage) {
  const UINT acp = GetACP();
  const AnsiCodePage byDefault;
  const AnsiCodePage byNumber(std::to_string(acp));
  EXPECT_EQ(byDefault.Name(), byNumber.Name());
  // These bytes may mean anything in the system's page, so the two converters are compared with
  // each other and not with fixed text.
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  EXPECT_EQ(byDefault.ToUtf8(all), byNumber.ToUtf8(all));
}

TEST(AnsiCodePage, NamesAreThoseOfTheSystem) {
  EXPECT_EQ(AnsiCodePage("1252").Name(), "WINDOWS-1252");
  EXPECT_EQ(AnsiCodePage("cp1251").Name(), "WINDOWS-1251");
  EXPECT_EQ(AnsiCodePage("SHIFT_JIS").Name(), "CP932");
  EXPECT_EQ(AnsiCodePage("iso-8859-2").ToUtf8("\xA9"), "\xC5\xA0");  // Š
}
#endif

}  // namespace
}  // namespace qb::platform

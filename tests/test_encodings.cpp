/*
 * Checks the text encoders of the export: percent-encoding, Base64, XML escaping, dates and GUIDs.
 * Fixed examples pin the exact output, and random texts are then compared with simple encoders
 * written here that handle one byte or one group at a time. The random generators have fixed
 * seeds, so a failure comes back on the next run with the same input. Lengths and positions vary
 * widely because an encoder that works in blocks can go wrong at a block's edge or in the rest
 * after it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>

#include "export/encodings.h"
#include "export/xml_escape.h"

namespace qb {
namespace {

TEST(PercentEncode, KeepsTheKeepSetAndEncodesEveryOtherByte) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Imported via Quillbox5-7 Import Utility.", "Imported via Quillbox5-7 Import Utility."},
      {"Tom & Jerry", "Tom %26 Jerry"},
      {"50% off!", "50%25 off%21"},
      {"C:\\Temp\\a_b.txt", "C%3A%5CTemp%5Ca_b.txt"},
      {"a/b?c=1", "a%2Fb%3Fc%3D1"},
      {"caf\xE9", "caf%E9"},
      {"\r\n", "%0D%0A"},
      {std::string(1, '\0'), "%00"},
      {"", ""},
      {"\xFF~+", "%FF%7E%2B"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

TEST(PercentEncode, EncodesAllByteValuesAsTwoUpperCaseDigits) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string out = PercentEncode(all);
  // 52 letters, 10 digits, space, hyphen, dot and underscore make the 66, so 636 characters come
  // out.
  EXPECT_EQ(out.size(), 66u + 190u * 3u);  // 66 kept bytes pass as one character, the rest as three
  EXPECT_NE(out.find("%0A%0B"), std::string::npos);
  EXPECT_NE(out.find("%FE%FF"), std::string::npos);
}

TEST(PercentEncode, AgreesWithAByteAtATimeEncoderOnMixedText) {
  std::mt19937 rng(3);
  using namespace std::string_literals;
  const std::string pool = "abcXYZ019 -._&%/\r\n\x00\xE9"s;  // the NUL and the byte after it too
  for (int round = 0; round < 300; ++round) {
    std::string in(rng() % 70, '\0');
    for (auto& c : in)
      c = rng() % 4 == 0 ? pool[rng() % pool.size()] : static_cast<char>('a' + rng() % 26);
    std::string expected;
    // Unsigned, because isalnum must not be given negative values and %02X would print a
    // sign-extended byte with more than two digits.
    for (unsigned char c : in) {
      // Room for the percent sign, two digits and the closing NUL.
      char buf[4];
      // The limit of 128 keeps out accented letters, which isalnum accepts in some locales.
      const bool keep = std::isalnum(c) != 0 && c < 128;
      if (keep || c == ' ' || c == '-' || c == '.' || c == '_') {
        expected += static_cast<char>(c);
      } else {
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        expected += buf;
      }
    }
    ASSERT_EQ(PercentEncode(in), expected) << round;
  }
}

// Long texts with the encoded bytes sparse (prose), dense and in runs, at every offset of a
// sixteen-byte step.
TEST(PercentEncode, AgreesWithAByteAtATimeEncoderOnLongTextsOfEveryDensity) {
  const std::string signs = ",;:!?()'\"/\r\n\t%&<>\x7F\x80\xC3\xA9\xFF";
  std::mt19937 rng(5);
  // From about every second byte encoded down to one in a thousand, where many texts have none at
  // all.
  for (const unsigned everyNth : {2u, 7u, 23u, 90u, 1000u}) {
    for (int round = 0; round < 40; ++round) {
      std::string in(40 + rng() % 600, '\0');
      for (auto& c : in) {
        c = rng() % everyNth == 0 ? signs[rng() % signs.size()]
                                  : static_cast<char>("ab Z9-._"[rng() % 8]);
      }
      // The start is at most 29 and the text at least 40 long, so the position is valid. Near the
      // end of a short text fewer than 20 bytes are replaced and the text grows.
      if (round % 5 == 0) in.replace(rng() % 30, 20, 20, '\x01');  // a run of encoded bytes
      std::string expected;
      for (unsigned char c : in) {
        const bool keep =
            (std::isalnum(c) != 0 && c < 128) || c == ' ' || c == '-' || c == '.' || c == '_';
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        expected += keep ? std::string(1, static_cast<char>(c)) : std::string(buf);
      }
      ASSERT_EQ(PercentEncode(in), expected) << everyNth << " " << round;
    }
  }
}

// A plain reference encoder, bit by bit, to compare the table encoder with.
std::string ReferenceBase64(const std::string& in) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for texts shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    // Three bytes form one 24-bit number that is cut into four 6-bit indexes, highest first: "foo"
    // is 0x666F6F, giving 25, 38, 61 and 47, which is "Zm9v".
    unsigned v = static_cast<unsigned char>(in[i]) << 16 |
                 static_cast<unsigned char>(in[i + 1]) << 8 | static_cast<unsigned char>(in[i + 2]);
    for (int k = 3; k >= 0; --k) out += a[v >> (6 * k) & 63];
  }
  // One byte left gives two characters and two padding signs: "f" gives indexes 25 and 32, so
  // "Zg==".
  if (in.size() - i == 1) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    out += a[v >> 18];
    out += a[v >> 12 & 63];
    out += "==";
  } else if (in.size() - i == 2) {
    // Two bytes left give three characters and one padding sign: "fo" ends with index 60, so
    // "Zm8=".
    unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1])
                                                               << 8;
    out += a[v >> 18];
    out += a[v >> 12 & 63];
    out += a[v >> 6 & 63];
    out += '=';
  }
  return out;
}

TEST(Base64Encode, MatchesTheAlphabetPaddingAndLengthForEverySize) {
  EXPECT_EQ(Base64Encode(std::string_view("")), "");
  EXPECT_EQ(Base64Encode(std::string_view("f")), "Zg==");
  EXPECT_EQ(Base64Encode(std::string_view("fo")), "Zm8=");
  EXPECT_EQ(Base64Encode(std::string_view("foobar")), "Zm9vYmFy");
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 200; ++n) {
    std::string in(n, '\0');
    for (auto& c : in) c = static_cast<char>(rng());
    const std::string out = Base64Encode(in);
    ASSERT_EQ(out, ReferenceBase64(in)) << n;
    // Each started group of three bytes takes four characters: 4 bytes give 6 / 3 * 4 = 8.
    ASSERT_EQ(out.size(), (n + 2) / 3 * 4);
    // Some Base64 encoders break long lines; this one must give a single line.
    ASSERT_EQ(out.find('\n'), std::string::npos);
  }
}

// Every special character at every place of texts long and short, among bytes that differ from one
// of them in a bit or two (which a search that masks bits must not take for them).
TEST(XmlEscape, AgreesWithAByteAtATimeEscaperAtEveryPosition) {
  // Holds the five special characters and others close to them: 0xA6 is '&' (0x26) with the top
  // bit set, and 0x06 is '&' with one bit cleared.
  const std::string nearMisses = "$%()*,-./:;=?\x22\x26\x27\x3C\x3E\xA2\xA6\xA7\xBC\xBE\x06\x1C ax";
  std::mt19937 rng(9);
  for (std::size_t n = 0; n < 100; ++n) {
    for (int round = 0; round < 8; ++round) {
      std::string in(n, '\0');
      for (auto& c : in)
        c = rng() % 3 == 0 ? nearMisses[rng() % nearMisses.size()]
                           : static_cast<char>('a' + rng() % 26);
      std::string expected;
      for (char c : in) {
        switch (c) {
          case '&':
            expected += "&amp;";
            break;
          case '<':
            expected += "&lt;";
            break;
          case '>':
            expected += "&gt;";
            break;
          case '\'':
            expected += "&apos;";
            break;
          case '"':
            expected += "&quot;";
            break;
          default:
            expected += c;
        }
      }
      ASSERT_EQ(XmlEscape(in), expected) << n << " " << round;
      const std::size_t first = in.find_first_of("&<>'\"");
      // When nothing needs escaping, FindXmlSpecial returns the length of the text and not npos.
      ASSERT_EQ(FindXmlSpecial(in), first == std::string::npos ? n : first) << n << " " << round;
    }
  }
}

// The value counts days from 1899-12-30. For a negative one the fraction still runs forward within
// the day: -1.25 is one day back, then 06:00. The bias is in minutes and has the opposite sign of
// the printed offset, so -60 gives +01:00 and 300 gives -05:00. The last bias of -60 counts in the
// Daylight state and is ignored in Standard. An offset of zero, or no zone at all, is written as
// Z.
TEST(FormatXmlDateTime, WritesTheCalendarAndTheBiasInForce) {
  using S = TimeZoneBias::State;
  const TimeZoneBias utc{0, 0, 0, S::Standard};
  const struct {
    double value;
    std::optional<TimeZoneBias> zone;
    std::string out;
  } cases[] = {
      {0.0, utc, "1899-12-30T00:00:00.000Z"},
      {-1.25, utc, "1899-12-29T06:00:00.000Z"},
      {1.0 - 0.0004 / 86400.0, utc, "1899-12-31T00:00:00.000Z"},  // 23:59:59.9996 rounds up
      {39144.5, utc, "2007-03-03T12:00:00.000Z"},
      {0.0, TimeZoneBias{-60, 0, 0, S::Standard}, "1899-12-30T00:00:00.000+01:00"},
      {0.0, TimeZoneBias{300, 0, 0, S::Standard}, "1899-12-30T00:00:00.000-05:00"},
      {0.0, TimeZoneBias{-330, 0, 0, S::Unknown}, "1899-12-30T00:00:00.000+05:30"},
      {0.0, TimeZoneBias{0, 0, -60, S::Daylight}, "1899-12-30T00:00:00.000+01:00"},
      {0.0, TimeZoneBias{0, 0, -60, S::Standard}, "1899-12-30T00:00:00.000Z"},
      {0.0, std::nullopt, "1899-12-30T00:00:00.000Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatXmlDateTime(c.value, c.zone), c.out) << c.value;
}

TEST(GuidToText, IsBracedUpperCaseHex) {
  EXPECT_EQ(GuidToText(kNullGuid), "{00000000-0000-0000-0000-000000000000}");
  // Small values such as 0x00FF and 1 show that leading zeros are kept. The last eight bytes are
  // split into two and six.
  Guid g{0x0A1B2C3D, 0xBEEF, 0x00FF, {0xde, 0xad, 1, 2, 3, 4, 5, 0xfa}};
  EXPECT_EQ(GuidToText(g), "{0A1B2C3D-BEEF-00FF-DEAD-0102030405FA}");
}

}  // namespace
}  // namespace qb

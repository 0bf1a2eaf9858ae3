/*
 * Looks up one string value in registry text with FindRegistryString, for Wine's own hive files as
 * well as exported ones. Each case is a whole file's text and the value expected from it, and a
 * single parameterised test runs them all with the same key and value name.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using qb::platform::FindRegistryString;

constexpr const char* kKey = "Software\\Brackwell\\Quillbox5\\DataSources\\My Clips";

// An absent result means that no string value was found, which differs from an empty string, a
// value that is there and holds nothing.
struct Case {
  const char* name;
  std::string text;
  std::optional<std::string> expected;
};

class RegistryFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(RegistryFileTest, FindsTheDirectoryValue) {
  const Case& c = GetParam();
  EXPECT_EQ(FindRegistryString(c.text, kKey, "Directory"), c.expected);
}

const std::string kWineHead =
    "WINE REGISTRY Version 2\n;; All keys relative to "
    "\\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win32\n\n";
// Wine puts a number after the closing bracket and a #time line under it. Both stand between the
// key and its values and must be passed over.
const std::string kWineKey =
    "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My Clips] 1700000000\n"
    "#time=1da0b1c2d3e4f50\n";

// In the escapes case \x41 is hex 65 and \101 is octal 65, so both give A, and \] gives the
// bracket itself. The pair \xd83d\xde00 joins into U+1F600, four bytes in UTF-8. In \x00e9f only
// four digits belong to the escape, so the f stays text. A search ends at the next key's header,
// so a Directory under Software\Next isn't taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryFileTest,
    ::testing::Values(
        Case{"wine_hive",
             kWineHead + "[Software\\\\Other] 1\n\"Directory\"=\"C:\\\\wrong\\\\\"\n\n" + kWineKey +
                 "\"Name\"=\"x\"\n\"Directory\"=\"C:\\\\Clips\\\\Data\\\\\"\n",
             "C:\\Clips\\Data\\"},
        Case{"letter_case_of_key_and_value",
             "[software\\\\BRACKWELL\\\\quillbox5\\\\datasources\\\\my "
             "clips]\n\"DIRECTORY\"=\"D:\\\\x\"\n",
             "D:\\x"},
        Case{"exported_form_with_hive",
             "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brackwell\\Quillbox5\\DataSources\\My "
             "Clips]\r\n"
             "\"Directory\"=\"/home/me/clips/\"\r\n",
             "/home/me/clips/"},
        Case{"expandable_string", kWineKey + "\"Directory\"=str(2):\"%USERPROFILE%\\\\Clips\"\n",
             "%USERPROFILE%\\Clips"},
        Case{"spaces_around_equals", kWineKey + "\"Directory\" = \"E:\\\\\"\n", "E:\\"},
        Case{"escapes", kWineKey + "\"Directory\"=\"a\\\"b\\tc\\x41\\101\\]\"\n", "a\"b\tcAA]"},
        Case{"utf16_escapes", kWineKey + "\"Directory\"=\"C:\\\\Caf\\xe9\\\\\\xd83d\\xde00\"\n",
             "C:\\Caf\xC3\xA9\\\xF0\x9F\x98\x80"},
        Case{"four_hex_digits_at_most", kWineKey + "\"Directory\"=\"\\x00e9f\"\n",
             "\xC3\xA9"
             "f"},
        Case{"raw_utf8_kept", kWineKey + "\"Directory\"=\"/home/m\xC3\xA9/\"\n",
             "/home/m\xC3\xA9/"},
        Case{"not_a_string", kWineKey + "\"Directory\"=dword:00000001\n", std::nullopt},
        Case{"unterminated", kWineKey + "\"Directory\"=\"C:\\\\x\n", std::nullopt},
        Case{"value_in_the_next_key_only",
             kWineKey + "\"Other\"=\"1\"\n[Software\\\\Next]\n\"Directory\"=\"C:\\\\\"\n",
             std::nullopt},
        Case{"parent_key_only",
             "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources]\n\"Directory\"=\"C:\\\\\"\n",
             std::nullopt},
        Case{"empty_value", kWineKey + "\"Directory\"=\"\"\n", ""},
        Case{"empty_file", "", std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace

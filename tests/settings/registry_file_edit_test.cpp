// Setting string values in a registry text file: the values of our key replaced or added, every
// other line kept; and the folders the window remembers, kept in such a file.
#include "platform/registry_file_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/temp_dir.h"
#include "platform/registry_file.h"
#include "platform/settings_remembered.h"

namespace {

using qb::platform::EscapeRegistryString;
using qb::platform::FindRegistryString;
using qb::platform::SetRegistryStrings;

// The key is asked for with single backslashes, while the files below mostly write them doubled,
// so the two spellings have to match as one key.
constexpr const char* kKey = "Software\\qb5to7";
const std::string kOldKey =
    "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My "
    "Clips]\n\"Directory\"=\"/srv/old/\"\n";

// One edit: the file's text before and after. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct EditCase {
  const char* name;
  std::string before;
  std::string after;
};

class RegistryFileEdit : public ::testing::TestWithParam<EditCase> {};

// Every case sets the same two values in the same order, given unescaped. That order shows in the
// result only where lines are added; lines already there keep their places.
TEST_P(RegistryFileEdit, SetsTheTwoValues) {
  const EditCase& c = GetParam();
  EXPECT_EQ(SetRegistryStrings(c.before, kKey,
                               {{"DataDirectory", "/srv/clips/"}, {"ExportFolder", "/home/me"}}),
            c.after);
}

// An added key is set off by one blank line, but an empty file gets none. Names match in any
// letter case and take the new spelling, so "exportfolder" becomes "ExportFolder" on its own line.
// A header with single backslashes is found and left as written. Of two DataDirectory lines the
// first is replaced and the second dropped. Added lines take the line end the file uses, here also
// CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryFileEdit,
    ::testing::Values(
        EditCase{"empty_file", "",
                 "[Software\\\\qb5to7]\n\"DataDirectory\"=\"/srv/clips/\"\n\"ExportFolder\"=\"/"
                 "home/me\"\n"},
        EditCase{"added_after_the_old_key", kOldKey,
                 kOldKey + "\n[Software\\\\qb5to7]\n\"DataDirectory\"=\"/srv/clips/"
                           "\"\n\"ExportFolder\"=\"/home/me\"\n"},
        EditCase{"replaced_in_place_others_kept",
                 "[Software\\\\qb5to7]\n\"exportfolder\"=\"/old\"\n\"Other\"=dword:00000001\n"
                 "\"DataDirectory\"=\"/before/\"\n\n" +
                     kOldKey,
                 "[Software\\\\qb5to7]\n\"ExportFolder\"=\"/home/me\"\n\"Other\"=dword:00000001\n"
                 "\"DataDirectory\"=\"/srv/clips/\"\n\n" +
                     kOldKey},
        EditCase{"missing_value_added_before_the_blank_line",
                 "[Software\\qb5to7]\n\"DataDirectory\"=\"/before/\"\n\n" + kOldKey,
                 "[Software\\qb5to7]\n\"DataDirectory\"=\"/srv/clips/\"\n\"ExportFolder\"=\"/home/"
                 "me\"\n\n" +
                     kOldKey},
        EditCase{"a_second_line_of_a_name_goes",
                 "[Software\\\\qb5to7]\n\"DataDirectory\"=\"/a/\"\n\"DataDirectory\"=\"/b/\"\n",
                 "[Software\\\\qb5to7]\n\"DataDirectory\"=\"/srv/clips/\"\n\"ExportFolder\"=\"/"
                 "home/me\"\n"},
        EditCase{"line_ends_kept", "[Software\\\\qb5to7]\r\n\"DataDirectory\"=\"/a/\"\r\n",
                 "[Software\\\\qb5to7]\r\n\"DataDirectory\"=\"/srv/clips/\"\r\n\"ExportFolder\"=\"/"
                 "home/me\"\r\n"}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

TEST(RegistryFileEdit, WhatIsWrittenReadsBackTheSame) {
  // Each value is hard for the escaping: quotes with a backslash just before the closing quote,
  // UTF-8 text, a tab and a line break, and control characters. In the last, 0x1F is followed by
  // the digits 0a. The reader takes up to four hex digits, so an escape written as \x1f would
  // swallow them and read as U+1F0A. The literal itself is split for the same reason.
  const std::string values[] = {"C:\\Old \"Clips\"\\", "/srv/\xD0\x94\xD0\xB0\xD0\xBD\xD1\x96/",
                                "tab\there\nand a line",
                                "\x01\x1f"
                                "0a"};
  for (const std::string& value : values) {
    const std::string text = SetRegistryStrings(kOldKey, kKey, {{"DataDirectory", value}});
    EXPECT_EQ(FindRegistryString(text, kKey, "DataDirectory"), value)
        << EscapeRegistryString(value);
    // The other key is read too, so an edit that spoils its neighbour fails even when the new
    // value reads back.
    EXPECT_EQ(FindRegistryString(text, "Software\\Brackwell\\Quillbox5\\DataSources\\My Clips",
                                 "Directory"),
              "/srv/old/");
  }
}

TEST(RememberedFoldersFile, KeptAndReadBackBesideTheOldKey) {
  qb::fixtures::TempDir dir;
  // Neither config nor qb5to7 exists yet under the temporary folder.
  const std::string file = dir / "config/qb5to7/settings.reg";
  EXPECT_EQ(qb::platform::ReadRememberedFolders(file).dataDirectory, "");  // no file yet
  ASSERT_TRUE(qb::platform::RememberFolders(
      file, {"/srv/clips/", "/home/me/exports"}));  // the folders are made
  // A second call on an existing file must replace both values, not add a second set that would
  // leave the first one to be found.
  ASSERT_TRUE(qb::platform::RememberFolders(file, {"/srv/other/", "/home/me"}));
  const qb::platform::RememberedFolders read = qb::platform::ReadRememberedFolders(file);
  EXPECT_EQ(read.dataDirectory, "/srv/other/");
  EXPECT_EQ(read.exportFolder, "/home/me");
  // No file with the added ending .new may be left beside the settings once the call has returned.
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));

  // The old program's key in our file is kept as it was.
  qb::fixtures::WriteFileText(file, kOldKey);
  // The old key holds a folder too, under the name Directory. The new values go after it, so the
  // file must still begin with the old text, and the read below must give /srv/clips/ and not
  // /srv/old/.
  ASSERT_TRUE(qb::platform::RememberFolders(file, {"/srv/clips/", "/home/me"}));
  const std::string text = qb::fixtures::ReadAll(file);
  EXPECT_EQ(text.substr(0, kOldKey.size()), kOldKey);
  EXPECT_EQ(qb::platform::ReadRememberedFolders(file).dataDirectory, "/srv/clips/");
}

// The check option: off with no file or no value, on only for "1", kept beside the folders.
TEST(RememberedFoldersFile, TheCheckOptionIsKeptBesideTheFolders) {
  qb::fixtures::TempDir dir;
  const std::string file = dir / "config/qb5to7/settings.reg";
  EXPECT_FALSE(qb::platform::ReadCheckExportOption(file));  // no file yet
  ASSERT_TRUE(qb::platform::RememberFolders(file, {"/srv/clips/", "/home/me"}));
  EXPECT_FALSE(qb::platform::ReadCheckExportOption(file));  // no value yet
  ASSERT_TRUE(qb::platform::RememberCheckExportOption(file, true));
  EXPECT_TRUE(qb::platform::ReadCheckExportOption(file));
  // Setting the option edits the same key as the folders, so they must still be there afterwards.
  EXPECT_EQ(qb::platform::ReadRememberedFolders(file).dataDirectory, "/srv/clips/");
  EXPECT_NE(qb::fixtures::ReadAll(file).find("\"CheckExport\"=\"1\""), std::string::npos);
  ASSERT_TRUE(qb::platform::RememberCheckExportOption(file, false));
  EXPECT_FALSE(qb::platform::ReadCheckExportOption(file));
  qb::fixtures::WriteFileText(file, "[Software\\\\qb5to7]\n\"CheckExport\"=\"yes\"\n");
  EXPECT_FALSE(qb::platform::ReadCheckExportOption(file));  // only "1" is on
  // An empty path means there is nowhere to keep the option, which is told by false.
  EXPECT_FALSE(qb::platform::RememberCheckExportOption("", true));
}

TEST(RememberedFoldersFile, AFileThatCannotBeWrittenIsToldAndLeftAsItWas) {
  qb::fixtures::TempDir dir;
  // A plain file stands where a folder is needed. This fails for every user, while a folder
  // without write permission wouldn't stop root.
  const std::string blocker = dir / "not-a-folder";
  qb::fixtures::WriteFileText(blocker, "x");
  EXPECT_FALSE(qb::platform::RememberFolders(blocker + "/settings.reg", {"/a/", "/b"}));
  EXPECT_EQ(qb::fixtures::ReadAll(blocker), "x");
  EXPECT_FALSE(qb::platform::RememberFolders("", {"/a/", "/b"}));
}

}  // namespace

/*
 * Runs the settings lookup against real files in a temporary folder laid out as a Wine prefix.
 * Windows paths are mapped through the drive links to local ones, and the data folder is looked
 * for first in the prefix's user.reg and then in the program's own settings file. The result also
 * tells its source, the places looked in and the files left unread. A last test derives both
 * locations from environment values alone.
 */
#include "platform/settings_posix.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/settings_remembered.h"

namespace {

namespace fs = std::filesystem;
using qb::platform::LocateSettings;
using qb::platform::MapWindowsPath;
using qb::platform::ReadDataDirectorySetting;
using qb::platform::SettingsLocations;

// A folder of its own for each test, removed with all it holds when the object goes.
class TempDir {
 public:
  TempDir() {
    path_ =
        fs::temp_directory_path() /
        // The process's number too: ctest runs each test in a process of its own, side by side,
        // and two started at once may have the same seed and the same address.
        ("qb_settings_" + std::to_string(::getpid()) + "_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(counter_++) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // A folder left under the same name by a run that was cut off would otherwise bring its files
    // into this test.
    fs::remove_all(path_);
    fs::create_directories(path_);
    // The system's temporary folder may be reached through a link. The tests compare paths as
    // text, so links are resolved once here.
    path_ = fs::canonical(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // With the error code remove_all reports a failure there instead of throwing, which in a
    // destructor would end the process.
    fs::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the text can be read back
  // as soon as the function returns. An older file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

std::string RegFile(const std::string& escapedValue) {
  return "WINE REGISTRY Version 2\n\n[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My "
         "Clips] 1\n"
         "\"Directory\"=\"" +
         escapedValue + "\"\n";
}

// A prefix laid out the way Wine lays it out: drive_c, dosdevices/c: and z: as links.
class WinePrefix : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = tmp_.str() + "/prefix";
    fs::create_directories(prefix_ + "/drive_c/users/Me/Quillbox Data");
    fs::create_directories(prefix_ + "/dosdevices");
    // A relative target counts from the folder that holds the link, so ../drive_c seen from
    // dosdevices is the prefix's own drive_c.
    fs::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    // Here z: leads to the temporary folder and not to the root, so Z:\prefix\drive_c is again the
    // drive_c folder above.
    fs::create_directory_symlink(tmp_.str(), prefix_ + "/dosdevices/z:");
  }
  TempDir tmp_;
  std::string prefix_;
};

TEST_F(WinePrefix, MapsDrivePathsToThePrefixFolders) {
  const std::string c = prefix_ + "/drive_c";
  // A mapped path keeps its closing separator if it had one and gets none if it hadn't. Names are
  // matched to the folders on disk step by step, so "users\me" becomes "users/Me", while a name
  // not found stays as spelled. Whatever has no drive in the prefix comes back unchanged,
  // backslashes included.
  const struct {
    std::string windows;
    std::string local;
  } cases[] = {
      {"C:\\users\\me\\quillbox data\\", c + "/users/Me/Quillbox Data/"},  // letter case resolved
      {"c:\\users\\Me\\Quillbox Data", c + "/users/Me/Quillbox Data"},     // no separator added
      {"C:\\users\\Me\\Missing\\", c + "/users/Me/Missing/"},              // unknown names kept
      {"C:\\", c + "/"},
      {"C:/users/me/", c + "/users/Me/"},
      {"Z:\\prefix\\drive_c\\users\\", c + "/users/"},  // through the z: link
      {"D:\\Clips\\", "D:\\Clips\\"},                   // no such drive
      {"\\\\server\\share\\", "\\\\server\\share\\"},
      {"relative\\dir", "relative\\dir"},
      {"", ""},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(MapWindowsPath(prefix_, k.windows), k.local) << k.windows;
  }
}

TEST_F(WinePrefix, DriveCWithoutDosdevicesUsesDriveC) {
  // Only c: can do without its link, because drive_c stands in for it. E: has neither and comes
  // back as it was.
  fs::remove(prefix_ + "/dosdevices/c:");
  EXPECT_EQ(MapWindowsPath(prefix_, "C:\\users\\"), prefix_ + "/drive_c/users/");
  EXPECT_EQ(MapWindowsPath(prefix_, "E:\\users\\"), "E:\\users\\");
}

TEST_F(WinePrefix, WineValueComesFirstThenOurFile) {
  const std::string ours = tmp_.str() + "/config/qb5to7/settings.reg";
  const SettingsLocations where{prefix_, ours};

  EXPECT_EQ(ReadDataDirectorySetting(where), "");  // neither file

  // Our file holds the path in local form, so it is given back as it stands, without any mapping.
  WriteFile(ours,
            "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My "
            "Clips]\n\"Directory\"=\"/srv/clips/\"\n");
  EXPECT_EQ(ReadDataDirectorySetting(where), "/srv/clips/");

  WriteFile(prefix_ + "/user.reg",
            "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n\"Directory\"=\"C:\\\\\"\n");
  EXPECT_EQ(ReadDataDirectorySetting(where), "/srv/clips/");  // the prefix lacks the key

  WriteFile(prefix_ + "/user.reg", RegFile("C:\\\\users\\\\me\\\\quillbox data\\\\"));
  EXPECT_EQ(ReadDataDirectorySetting(where), prefix_ + "/drive_c/users/Me/Quillbox Data/");
}

TEST_F(WinePrefix, TheSettingTellsWhereItCameFromAndWhereItWasLookedFor) {
  const std::string ours = tmp_.str() + "/config/qb5to7/settings.reg";
  const std::string hive = prefix_ + "/user.reg";
  const SettingsLocations where{prefix_, ours};
  using qb::platform::SettingSource;

  auto found = qb::platform::FindDataDirectorySetting(where);
  EXPECT_EQ(found.source, SettingSource::None);
  EXPECT_EQ(found.path, "");
  // When nothing is found, both places are listed in the order they were tried, though neither
  // file exists.
  EXPECT_EQ(found.lookedIn, (std::vector<std::string>{hive, ours}));

  WriteFile(ours,
            "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My "
            "Clips]\n\"Directory\"=\"/srv/clips/\"\n");
  found = qb::platform::FindDataDirectorySetting(where);
  EXPECT_EQ(found.source, SettingSource::SettingsFile);
  EXPECT_EQ(found.place, ours);
  EXPECT_EQ(found.path, "/srv/clips/");

  WriteFile(hive, RegFile("C:\\\\users\\\\me\\\\"));
  found = qb::platform::FindDataDirectorySetting(where);
  EXPECT_EQ(found.source, SettingSource::WinePrefix);
  EXPECT_EQ(found.place, hive);
  EXPECT_EQ(found.path, prefix_ + "/drive_c/users/Me/");
  // The search stops at the first hit, so our file, though present, isn't listed this time.
  EXPECT_EQ(found.lookedIn, (std::vector<std::string>{hive}));
}

TEST_F(WinePrefix, AFileThatIsNoSettingsFileIsReadAsNoneAndTellsWhy) {
  // A FIFO would wait for a writer for ever, a device or a huge file would be read into memory
  // whole: each is not read, and the search goes on as if it held nothing, saying why.
  const std::string ours = tmp_.str() + "/config/qb5to7/settings.reg";
  const std::string hive = prefix_ + "/user.reg";
  const SettingsLocations where{prefix_, ours};
  // Only the end of each reason is fixed here, as its beginning holds a path that changes with
  // every run.
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;  // how the reason ends
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "Not a regular file. It was not read."},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "Not a regular file. It was not read."},
      {"300 MB without a line end",
       [](const std::string& p) {
         WriteFile(p, "");
         fs::resize_file(p, 300u << 20);  // sparse: it costs no disk
       },
       "is larger than 8 MiB, so it was not read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool inHive : {true, false}) {
      SCOPED_TRACE(inHive ? "user.reg" : "settings.reg");
      // Making a FIFO or a link fails if the name is taken, so both places are cleared first. For
      // a link, remove takes away the link and not its target.
      fs::remove(hive);
      fs::remove(ours);
      fs::create_directories(fs::path(ours).parent_path());
      c.make(inHive ? hive : ours);
      if (inHive) {
        WriteFile(ours,
                  "[Software\\Brackwell\\Quillbox5\\DataSources\\My "
                  "Clips]\n\"Directory\"=\"/srv/clips/\"\n");
      }
      const auto found = qb::platform::FindDataDirectorySetting(where);
      // A hive not read leaves our file to decide.
      EXPECT_EQ(found.path, inHive ? "/srv/clips/" : "");
      EXPECT_EQ(found.lookedIn, (std::vector<std::string>{hive, ours}));
      // Only the unreadable file is reported. A hive that is merely absent, as in the second
      // round, adds no reason.
      ASSERT_EQ(found.notRead.size(), 1u);
      const std::string& why = found.notRead[0];
      EXPECT_NE(why.find(inHive ? hive : ours), std::string::npos) << why;
      EXPECT_EQ(why.substr(why.size() - std::strlen(c.why)), c.why) << why;
      if (!inHive) {
        // Nor are the window's folders read from it, or written over it.
        EXPECT_EQ(qb::platform::ReadRememberedFolders(ours).dataDirectory, "");
        EXPECT_FALSE(qb::platform::RememberFolders(ours, {"/a/", "/b/"}));
        // symlink_status looks at the link and not at its target. The size is asked for only once
        // the entry is known to be a regular file, as file_size would throw for a FIFO.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(ours)) && fs::file_size(ours) == 0);
      }
    }
  }
}

TEST(LocateSettings, FromTheEnvironment) {
  // The three inputs may each be null, as getenv gives for an unset variable, and an empty one
  // counts the same. A relative configuration folder is ignored in favour of .config under the
  // home folder. With no input at all both results are empty.
  const struct {
    const char* wine;
    const char* home;
    const char* xdg;
    const char* prefix;
    const char* file;
  } cases[] = {
      {"/w", "/h", "/x", "/w", "/x/qb5to7/settings.reg"},
      {nullptr, "/h", nullptr, "/h/.wine", "/h/.config/qb5to7/settings.reg"},
      {"", "/h", "", "/h/.wine", "/h/.config/qb5to7/settings.reg"},
      {nullptr, "/h", "relative", "/h/.wine", "/h/.config/qb5to7/settings.reg"},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const auto& k : cases) {
    const SettingsLocations where = LocateSettings(k.wine, k.home, k.xdg);
    EXPECT_EQ(where.winePrefix, k.prefix);
    EXPECT_EQ(where.settingsFile, k.file);
  }
}

}  // namespace

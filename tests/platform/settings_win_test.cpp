#include "platform/settings.h"
#include "platform/settings_remembered.h"
#include "platform/win_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qb::platform {
namespace {

constexpr const char* kKey = "Software\\Brackwell\\Quillbox5\\DataSources\\My Clips";
constexpr const char* kParent = "Software\\Brackwell\\Quillbox5\\DataSources";

bool KeyExists() {
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

void DeleteKey() {
  HKEY parent = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kParent, 0, KEY_ALL_ACCESS, &parent) != ERROR_SUCCESS)
    return;
  RegDeleteKeyA(parent, "My Clips");
  RegCloseKey(parent);
}

void WriteValue(DWORD type, const void* data, DWORD size) {
  HKEY k = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "Directory", 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
  RegCloseKey(k);
}

// The text, UTF-8 here, is stored as the system stores any text: in UTF-16.
void WriteText(const std::string& text, DWORD type = REG_SZ) {
  const std::wstring wide = Widen(text);
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Widen(kKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &k, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(k, L"Directory", 0, type, reinterpret_cast<const BYTE*>(wide.c_str()),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(k);
}

// Keeps whatever setting the machine had and puts it back afterwards. The tests of this fixture
// may run in several processes at once (ctest -j): a named mutex lets one at a time use the key.
class DataDirectorySetting : public ::testing::Test {
 protected:
  void SetUp() override {
    lock_ = CreateMutexA(nullptr, FALSE, "Local\\qb5to7-test-data-directory-setting");
    ASSERT_NE(lock_, nullptr);
    const DWORD waited = WaitForSingleObject(lock_, 60000);
    ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
    if (KeyExists()) saved_ = ReadDataDirectorySetting();
    DeleteKey();
  }
  void TearDown() override {
    DeleteKey();
    if (saved_) WriteText(*saved_);
    if (lock_ != nullptr) {
      ReleaseMutex(lock_);
      CloseHandle(lock_);
    }
  }

 private:
  HANDLE lock_ = nullptr;
  std::optional<std::string> saved_;
};

TEST_F(DataDirectorySetting, ValueIsReadUnchanged) {
  WriteText("C:\\Quillbox5\\Data\\");
  EXPECT_EQ(ReadDataDirectorySetting(), "C:\\Quillbox5\\Data\\");
  WriteText("D:\\Old Clips");  // no trailing backslash is added
  EXPECT_EQ(ReadDataDirectorySetting(), "D:\\Old Clips");
}

TEST_F(DataDirectorySetting, ValueOutsideTheAnsiCodePage) {
  const struct {
    std::string text;
    DWORD type;
  } cases[] = {
      {"Z:\\tmp\\Дані 数据 \xF0\x9F\x99\x82\\store\\", REG_SZ},
      {"C:\\Users\\Ольга\\Clips\\", REG_SZ},
      {"%USERPROFILE%\\数据\\", REG_EXPAND_SZ},  // left unexpanded
  };
  for (const auto& c : cases) {
    WriteText(c.text, c.type);
    EXPECT_EQ(ReadDataDirectorySetting(), c.text);
  }
}

// Text written in the ANSI code page by the old program reads the same as before.
TEST_F(DataDirectorySetting, AnsiValueOfTheOldProgram) {
  const std::string ansi = "C:\\Z\xFCrich\\";
  WriteValue(REG_SZ, ansi.c_str(), static_cast<DWORD>(ansi.size() + 1));
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP();
  EXPECT_EQ(ReadDataDirectorySetting(), "C:\\Z\xC3\xBCrich\\");
}

TEST_F(DataDirectorySetting, LongValue) {
  const std::string longPath = "C:\\" + std::string(600, 'x') + "\\";
  WriteText(longPath);
  EXPECT_EQ(ReadDataDirectorySetting(), longPath);
}

TEST_F(DataDirectorySetting, MissingKeyGivesEmptyAndIsNotCreated) {
  EXPECT_EQ(ReadDataDirectorySetting(), "");
  EXPECT_FALSE(KeyExists());
}

TEST_F(DataDirectorySetting, MissingValueGivesEmpty) {
  WriteText("C:\\x\\");
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(k, "Directory"), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(ReadDataDirectorySetting(), "");
}

TEST_F(DataDirectorySetting, ValueThatIsNoTextGivesEmpty) {
  const DWORD number = 42;
  WriteValue(REG_DWORD, &number, sizeof number);
  EXPECT_EQ(ReadDataDirectorySetting(), "");
}

// The window keeps its folders in our own key, never in the old program's, which is not made.
TEST_F(DataDirectorySetting, RememberedFoldersGoToOurKeyOnly) {
  const RememberedFolders before = ReadRememberedFolders();
  ASSERT_TRUE(RememberFolders({"C:\\Quillbox5\\Data\\", "D:\\Exports"}));
  const RememberedFolders read = ReadRememberedFolders();
  EXPECT_EQ(read.dataDirectory, "C:\\Quillbox5\\Data\\");
  EXPECT_EQ(read.exportFolder, "D:\\Exports");
  char value[64] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\qb5to7", "ExportFolder", RRF_RT_REG_SZ,
                         nullptr, value, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, "D:\\Exports");
  // A folder outside the ANSI code page comes back whole.
  const std::string unicodeFolder =
      "C:\\\xd0\x94\xd0\xb0\xd0\xbd\xd1\x96 \xe6\x95\xb0\xe6\x8d\xae \xf0\x9f\x99\x82";
  ASSERT_TRUE(RememberFolders({unicodeFolder, unicodeFolder}));
  EXPECT_EQ(ReadRememberedFolders().dataDirectory, unicodeFolder);
  EXPECT_FALSE(KeyExists());
  EXPECT_EQ(ReadDataDirectorySetting(), "");
  if (!before.dataDirectory.empty()) RememberFolders(before);
}

// The window's option to check its export goes to our key as "1" or "0", beside the folders.
TEST_F(DataDirectorySetting, TheCheckOptionGoesToOurKeyAndComesBack) {
  const bool before = ReadCheckExportOption();
  ASSERT_TRUE(RememberCheckExportOption(true));
  EXPECT_TRUE(ReadCheckExportOption());
  char value[8] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\qb5to7", "CheckExport", RRF_RT_REG_SZ,
                         nullptr, value, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, "1");
  ASSERT_TRUE(RememberCheckExportOption(false));
  EXPECT_FALSE(ReadCheckExportOption());
  EXPECT_FALSE(KeyExists());
  RememberCheckExportOption(before);
}

}  // namespace
}  // namespace qb::platform

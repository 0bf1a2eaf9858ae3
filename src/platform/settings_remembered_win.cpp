/*
 * Keeps the remembered values in the current user's part of the registry. Each call opens the key,
 * goes through ReadString or WriteString, and closes the key before it returns. The readers only
 * open the key, so reading does not create it; the writers create it when missing.
 */
#include <windows.h>

#include <string>

#include "platform/settings_remembered.h"
#include "platform/win_text.h"

namespace qb::platform {

namespace {

std::string ReadString(HKEY key, const char* name) {
  const std::wstring wideName = Widen(name);
  DWORD size = 0;
  // Without a buffer the call only reports the size in bytes. A value that is not a REG_SZ fails
  // here and reads as empty.
  if (RegGetValueW(key, nullptr, wideName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS)
    return {};
  // A value that grows between the two calls is asked for again with the larger size.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Bytes become characters, with one to spare: a size of 10 gives 5 + 1 = 6 characters, so got
    // starts at 12 bytes.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS status =
        RegGetValueW(key, nullptr, wideName.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &got);
    if (status == ERROR_SUCCESS) {
      // got includes the terminating null: "ab" comes back as 6 bytes, is cut to 3 characters, and
      // loses the null in the loop below.
      value.resize(got / sizeof(wchar_t));
      while (!value.empty() && value.back() == L'\0') value.pop_back();
      return Narrow(value);
    }
    if (status != ERROR_MORE_DATA) return {};
    size = got;
  }
  return {};
}

bool WriteString(HKEY key, const char* name, const std::string& value) {
  const std::wstring wide = Widen(value);
  // The size is in bytes and counts the null that REG_SZ data ends with: "1" is stored as (1 + 1)
  // * 2 = 4 bytes.
  return RegSetValueExW(key, Widen(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(wide.c_str()),
                        static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

RememberedFolders ReadRememberedFolders() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(kOwnSettingsKey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return {};
  RememberedFolders folders{ReadString(key, kRememberedDataDirectory),
                            ReadString(key, kRememberedExportFolder)};
  RegCloseKey(key);
  return folders;
}

bool RememberFolders(const RememberedFolders& folders) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(kOwnSettingsKey).c_str(), 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // Stops at the first failure: if the data directory cannot be written, the export folder is not
  // tried.
  const bool ok = WriteString(key, kRememberedDataDirectory, folders.dataDirectory) &&
                  WriteString(key, kRememberedExportFolder, folders.exportFolder);
  RegCloseKey(key);
  return ok;
}

bool ReadCheckExportOption() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(kOwnSettingsKey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return false;
  const bool on = ReadString(key, kRememberedCheckExport) == "1";
  RegCloseKey(key);
  return on;
}

bool RememberCheckExportOption(bool on) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(kOwnSettingsKey).c_str(), 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool ok = WriteString(key, kRememberedCheckExport, on ? "1" : "0");
  RegCloseKey(key);
  return ok;
}

}  // namespace qb::platform

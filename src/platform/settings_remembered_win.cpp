#include <windows.h>

#include <string>

#include "platform/settings_remembered.h"

namespace qb::platform {

namespace {

std::string ReadString(HKEY key, const char* name) {
  DWORD size = 0;
  if (RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
  // A value that grows between the two calls is asked for again with the larger size.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string value(size, '\0');
    DWORD got = size;
    const LSTATUS status = RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value.data(), &got);
    if (status == ERROR_SUCCESS) {
      value.resize(got);
      while (!value.empty() && value.back() == '\0') value.pop_back();
      return value;
    }
    if (status != ERROR_MORE_DATA) return {};
    size = got;
  }
  return {};
}

bool WriteString(HKEY key, const char* name, const std::string& value) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

RememberedFolders ReadRememberedFolders() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kOwnSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  RememberedFolders folders{ReadString(key, kRememberedDataDirectory), ReadString(key, kRememberedExportFolder)};
  RegCloseKey(key);
  return folders;
}

bool RememberFolders(const RememberedFolders& folders) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kOwnSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const bool ok = WriteString(key, kRememberedDataDirectory, folders.dataDirectory) &&
                  WriteString(key, kRememberedExportFolder, folders.exportFolder);
  RegCloseKey(key);
  return ok;
}

}  // namespace qb::platform

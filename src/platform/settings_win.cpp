#include <windows.h>

#include <string>

#include "platform/settings.h"

namespace qb::platform {

// The key is only opened for reading: a missing key stays missing.
std::string ReadDataDirectorySetting() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDataSourceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string value;
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = RegQueryValueExA(key, kDataSourceValue, nullptr, &type, nullptr, &size);
  // A value that grows between the two calls is asked for again with the larger size.
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    value.assign(size, '\0');
    DWORD got = size;
    status = RegQueryValueExA(key, kDataSourceValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got);
    if (status == ERROR_SUCCESS) {
      value.resize(got);
      break;
    }
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
      value.clear();
    }
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

DataDirectorySetting FindDataDirectorySetting() {
  DataDirectorySetting found;
  const std::string key = std::string("HKEY_CURRENT_USER\\") + kDataSourceKey + " (" + kDataSourceValue + ")";
  found.lookedIn.push_back(key);
  found.path = ReadDataDirectorySetting();
  if (!found.path.empty()) {
    found.source = SettingSource::Registry;
    found.place = key;
  }
  return found;
}

}  // namespace qb::platform

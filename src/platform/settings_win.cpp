#include <windows.h>

#include <string>

#include "platform/settings.h"
#include "platform/win_text.h"

namespace qb::platform {

// The value is only read, in full Unicode, and left unexpanded: a missing key stays missing.
std::string ReadDataDirectorySetting() {
  const std::wstring key = Widen(kDataSourceKey);
  const std::wstring name = Widen(kDataSourceValue);
  constexpr DWORD kFlags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  std::wstring value;
  DWORD size = 0;
  LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), kFlags, nullptr, nullptr, &size);
  // A value that grows between the two calls is asked for again with the larger size.
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    value.assign(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    status = RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), kFlags, nullptr,
                          value.data(), &got);
    if (status == ERROR_SUCCESS) {
      value.resize(got / sizeof(wchar_t));
      break;
    }
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
      value.clear();
    }
  }
  if (status != ERROR_SUCCESS) return {};
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return Narrow(value);
}

DataDirectorySetting FindDataDirectorySetting() {
  DataDirectorySetting found;
  const std::string key =
      std::string("HKEY_CURRENT_USER\\") + kDataSourceKey + " (" + kDataSourceValue + ")";
  found.lookedIn.push_back(key);
  found.path = ReadDataDirectorySetting();
  if (!found.path.empty()) {
    found.source = SettingSource::Registry;
    found.place = key;
  }
  return found;
}

}  // namespace qb::platform

#include "platform/win_text.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace qb::platform {

namespace {
// Paths from this length on get the long form: a folder's own name must leave room for the
// 8.3 name of a file in it, so the system's short limit for folders is 12 below MAX_PATH.
constexpr std::size_t kShortLimit = MAX_PATH - 12;

bool HasPrefix(std::wstring_view path) {
  return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}
}  // namespace

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  if (utf8.size() > INT_MAX / 2) throw std::length_error("text too long to convert");
  const int inLen = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLen, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLen, wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  if (wide.size() > INT_MAX / 4) throw std::length_error("text too long to convert");
  const int inLen = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLen, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLen, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::wstring LongForm(std::wstring wholePath) {
  if (wholePath.size() < kShortLimit || HasPrefix(wholePath)) return wholePath;
  if (wholePath.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + wholePath.substr(2);
  return L"\\\\?\\" + wholePath;
}

std::wstring SystemPath(const std::string& utf8Path) {
  const std::wstring wide = Widen(utf8Path);
  if (wide.empty() || HasPrefix(wide)) return wide;
  // The system makes the path whole at any length; only the calls after it need the prefix.
  std::wstring whole(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD n =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
    if (n == 0) return wide;  // left for the call itself to refuse
    if (n < whole.size()) {
      whole.resize(n);
      return LongForm(std::move(whole));
    }
    whole.assign(n, L'\0');  // the buffer was too small: n is the size it needs
  }
  return wide;
}

std::string FromSystemPath(std::wstring_view wide) {
  if (wide.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + Narrow(wide.substr(8));
  if (wide.starts_with(L"\\\\?\\")) return Narrow(wide.substr(4));
  return Narrow(wide);
}

}  // namespace qb::platform

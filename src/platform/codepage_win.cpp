#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "platform/codepage.h"
#include "platform/win_text.h"

namespace qb::platform {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 5 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The code page number for a name: "1252", "CP1252", "WINDOWS-1252", "IBM437", or one of the
// common names the C library's converters know. 0 when the name means nothing here.
UINT CodePageNumber(const std::string& name) {
  const std::string n = Upper(name);
  if (AllDigits(n)) return static_cast<UINT>(std::stoul(n));
  for (const char* prefix : {"WINDOWS-", "WINDOWS", "CP", "IBM", "MS"}) {
    const std::string p = prefix;
    if (n.starts_with(p) && AllDigits(n.substr(p.size())))
      return static_cast<UINT>(std::stoul(n.substr(p.size())));
  }
  for (const char* prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-"}) {
    const std::string p = prefix;
    if (n.starts_with(p) && AllDigits(n.substr(p.size()))) {
      const unsigned part = static_cast<unsigned>(std::stoul(n.substr(p.size())));
      if (part >= 1 && part <= 16) return 28590 + part;
    }
  }
  static const std::pair<const char*, UINT> kAliases[] = {
      {"SHIFT_JIS", 932},   {"SHIFT-JIS", 932},  {"SJIS", 932},    {"MS_KANJI", 932},
      {"WINDOWS-31J", 932}, {"GBK", 936},        {"GB2312", 936},  {"UHC", 949},
      {"EUC-KR", 949},      {"BIG5", 950},       {"BIG-5", 950},   {"UTF-8", CP_UTF8},
      {"UTF8", CP_UTF8},    {"US-ASCII", 20127}, {"ASCII", 20127}, {"LATIN1", 28591},
      {"KOI8-R", 20866},    {"KOI8-U", 21866},   {"TIS-620", 874}, {"MACINTOSH", 10000},
  };
  for (const auto& [alias, number] : kAliases) {
    if (n == alias) return number;
  }
  return 0;
}

std::string NameOf(UINT cp) {
  // The Windows-only pages carry the name the C library's converters give them.
  if (cp == 874 || (cp >= 1250 && cp <= 1258)) return "WINDOWS-" + std::to_string(cp);
  return "CP" + std::to_string(cp);
}

}  // namespace

struct AnsiCodePage::Impl {
  UINT codePage = CP_ACP;
};

AnsiCodePage::AnsiCodePage(const std::string& name) : impl_(std::make_unique<Impl>()) {
  const UINT cp = name.empty() ? GetACP() : CodePageNumber(name);
  if (cp == 0 || cp == CP_UTF7 || !IsValidCodePage(cp)) {
    throw std::invalid_argument(
        "unknown code page \"" + name +
        "\": give a code page number such as 1252 or 65001 (UTF-8), or a "
        "name such as CP1252, WINDOWS-1252, ISO-8859-15, IBM437, SHIFT_JIS, "
        "GBK, BIG5 or UTF-8");
  }
  impl_->codePage = cp;
  name_ = NameOf(cp);
}

AnsiCodePage::~AnsiCodePage() = default;

std::string AnsiCodePage::ToUtf8(std::string_view ansi) const {
  if (ansi.empty()) return {};
  if (ansi.size() > INT_MAX / 4) throw std::length_error("text too long to convert");
  const int inLen = static_cast<int>(ansi.size());
  // Bytes the code page leaves undefined become the code point of the same number, as the
  // conversion without MB_ERR_INVALID_CHARS does.
  const int wideLen = MultiByteToWideChar(impl_->codePage, 0, ansi.data(), inLen, nullptr, 0);
  if (wideLen <= 0) throw std::runtime_error("cannot convert from " + name_);
  std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
  MultiByteToWideChar(impl_->codePage, 0, ansi.data(), inLen, wide.data(), wideLen);
  const int outLen =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
  if (outLen <= 0) throw std::runtime_error("cannot convert to UTF-8");
  std::string out(static_cast<std::size_t>(outLen), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, out.data(), outLen, nullptr, nullptr);
  return out;
}

std::string PathToAnsi(const std::string& path) {
  const std::wstring wide = Widen(path);
  if (wide.empty()) return {};
  const int inLen = static_cast<int>(wide.size());
  // A character the page lacks becomes "?", never a letter that only looks alike ("Omega" for
  // "Ωmega"); UTF-8 as the ANSI page lacks none and takes no such flag.
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int n =
      WideCharToMultiByte(CP_ACP, flags, wide.data(), inLen, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide.data(), inLen, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace qb::platform

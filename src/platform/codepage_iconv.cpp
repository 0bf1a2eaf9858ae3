#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/codepage.h"

namespace qb::platform {

namespace {
// iconv_open's failure is the descriptor (iconv_t)-1; compared as a number, no pointer is made
// from an integer.
bool OpenFailed(iconv_t cd) { return reinterpret_cast<std::intptr_t>(cd) == -1; }

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

// A single-byte code page is turned into a table of 256 UTF-8 texts once; a multi-byte one (the
// East Asian ANSI code pages) goes through iconv on every call.
struct AnsiCodePage::Impl {
  std::string iconvName;  // a bare number N is the code page iconv calls CPN
  bool singleByte = true;
  std::array<std::string, 256> table;
};

AnsiCodePage::AnsiCodePage(const std::string& name)
    : name_(name.empty() ? "WINDOWS-1252" : name), impl_(std::make_unique<Impl>()) {
  const bool number =
      name_.size() <= 5 && name_.find_first_not_of("0123456789") == std::string::npos;
  // Windows numbers UTF-8 as page 65001; iconv knows it only by its name.
  impl_->iconvName = name_ == "65001" ? "UTF-8" : number ? "CP" + name_ : name_;
  iconv_t cd = iconv_open("UTF-8", impl_->iconvName.c_str());
  if (OpenFailed(cd)) {
    throw std::invalid_argument("unknown code page \"" + name_ +
                                "\": give a code page number such as 1252 or 65001 (UTF-8), or a "
                                "name such as CP1252, WINDOWS-1252, ISO-8859-15, SHIFT_JIS or "
                                "UTF-8 (the names of 'iconv -l')");
  }
  for (unsigned b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char outBuf[8];
    char* ip = &in;
    char* op = outBuf;
    std::size_t il = 1, ol = sizeof outBuf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    if (r == static_cast<std::size_t>(-1) && errno == EINVAL) {
      impl_->singleByte = false;  // a lead byte waits for its trail byte
    }
    if (r == static_cast<std::size_t>(-1)) {
      // Bytes the code page leaves undefined become the code point of the same number, as the
      // Windows conversion does for 0x81, 0x8D, 0x8F, 0x90 and 0x9D of WINDOWS-1252.
      AppendUtf8(impl_->table[b], b);
    } else {
      impl_->table[b].assign(outBuf, static_cast<std::size_t>(op - outBuf));
    }
  }
  iconv_close(cd);
}

AnsiCodePage::~AnsiCodePage() = default;

std::string AnsiCodePage::ToUtf8(std::string_view ansi) const {
  std::string out;
  if (impl_->singleByte) {
    out.reserve(ansi.size() * 2);
    for (unsigned char c : ansi) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        out += impl_->table[c];
      }
    }
    return out;
  }
  iconv_t cd = iconv_open("UTF-8", impl_->iconvName.c_str());
  if (OpenFailed(cd)) {  // the name was opened before: only a lack of memory or descriptors
    const char* reason = std::strerror(errno);
    throw std::runtime_error("cannot convert from code page " + name_ + ": " + reason);
  }
  out.reserve(ansi.size() * 3);
  std::size_t i = 0;
  while (i < ansi.size()) {
    char* ip = const_cast<char*>(ansi.data() + i);
    std::size_t il = ansi.size() - i;
    char buf[4096];
    char* op = buf;
    std::size_t ol = sizeof buf;
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    out.append(buf, static_cast<std::size_t>(op - buf));
    i = ansi.size() - il;
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG && i < ansi.size()) {
      AppendUtf8(out, static_cast<unsigned char>(ansi[i]));  // an invalid or cut-off sequence
      ++i;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string PathToAnsi(const std::string& path) { return path; }

}  // namespace qb::platform

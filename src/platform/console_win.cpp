#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/console.h"
#include "platform/win_error.h"
#include "platform/win_text.h"

namespace qb::platform {

Utf8Console::Utf8Console() {
  const UINT current = GetConsoleOutputCP();  // 0 when the process has no console
  if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) previous_ = current;
}

// The console outlives the program: it gets its code page back.
Utf8Console::~Utf8Console() {
  if (previous_ != 0) SetConsoleOutputCP(previous_);
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

int StandardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

bool WriteText(std::FILE* stream, std::string_view utf8) {
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) {
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
  }
  // What the stream still buffers goes first, so the order of the lines stays.
  if (std::fflush(stream) != 0) return false;
  const std::wstring wide = Widen(utf8);
  std::size_t done = 0;
  while (done < wide.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    DWORD written = 0;
    if (!WriteConsoleW(h, wide.data() + done, chunk, &written, nullptr) || written == 0) {
      SetErrnoFromLastError();
      return false;
    }
    done += written;
  }
  return true;
}

namespace {
// Wine gives a program started from a Unix terminal a console of its own as well, but that
// terminal stays open after the program: there the program never waits.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
}  // namespace

ConsoleCloseWait::ConsoleCloseWait() {
  DWORD processes[2] = {};
  wait_ = WaitsBeforeClosing(GetConsoleProcessList(processes, 2)) && !UnderWine();
}

ConsoleCloseWait::~ConsoleCloseWait() {
  if (!wait_) return;
  std::fflush(stdout);
  WriteText(stderr, "\nPress Enter to close this window.");
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(in);  // keys pressed while the program ran do not count
  for (;;) {
    wchar_t c = 0;
    DWORD got = 0;
    if (!ReadConsoleW(in, &c, 1, &got, nullptr) || got == 0 || c == L'\r' || c == L'\n') break;
  }
}

}  // namespace qb::platform

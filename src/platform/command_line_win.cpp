/*
 * Reads the arguments anew from the wide command line as UTF-8, falling back to argv when that
 * cannot be split.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/command_line.h"
#include "platform/win_text.h"

namespace qb::platform {

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(Narrow(wide[i]));
    LocalFree(wide);
  } else {
    texts_.assign(argv, argv + argc);  // the ANSI arguments are better than none
  }
  // Pointers are taken only once texts_ is full, since growing it could move the characters.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace qb::platform

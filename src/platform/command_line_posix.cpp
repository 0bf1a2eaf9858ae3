/*
 * Copies argv into owned strings first, then points the null-terminated array at the finished
 * copies.
 */
#include "platform/command_line.h"

namespace qb::platform {

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(argv, argv + argc) {
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace qb::platform

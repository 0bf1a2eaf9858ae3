// The window's services taken from the running system, the same for every window program: the
// import log's default place, the old program's setting, the documents folder, the computer's
// name, the folder the program was started with and our own remembered folders and option.
#pragma once
#include <string>
#include <vector>

#include "window/window_model.h"

namespace qb::window {

// arguments: the program's arguments as UTF-8, its own name first. The references are kept.
ModelServices SystemModelServices(Clock& clock, GuidSource& guids,
                                  const platform::AnsiCodePage& codePage,
                                  platform::ClipboardFormats& formats,
                                  const std::vector<std::string>& arguments);

}  // namespace qb::window

/*
 * Picks one of two sentences by whether the log opened; both give its path in quotes.
 */
#include "window/window_lines.h"

namespace qb::window {

std::string ImportLogPlaceLine(const std::string& logFile, bool opened) {
  const std::string quoted = "\"" + logFile + "\"";
  if (!opened) return "The import log " + quoted + " cannot be written; runs go on without it.";
  return "Each run's details go into the import log " + quoted + ".";
}

}  // namespace qb::window

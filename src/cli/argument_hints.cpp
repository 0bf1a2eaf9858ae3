/*
 * Recognises two ways a shell can break up a folder argument and words a hint for each. Both
 * functions only inspect text, apart from one check that the folder does not exist, and return
 * nothing when the pattern is absent.
 */
#include "cli/argument_hints.h"

#include "platform/fs.h"

namespace qb::cli {

namespace {

// The options that take the next argument as their value.
bool TakesValue(const std::string& option) {
  // Only the form with a separate value matters here: "--log=x" is a single argument, so nothing
  // after it is skipped.
  return option == "-o" || option == "--output" || option == "--log" || option == "--codepage";
}

bool LooksLikePath(const std::string& text) {
  return text.find_first_of("/\\:") != std::string::npos;
}

}  // namespace

std::optional<std::vector<std::string>> QuotationMarkHint(const std::string& dataDir) {
  const std::size_t mark = dataDir.find('"');
  // A folder that really exists under this name is no mistake, so it gets no hint.
  if (mark == std::string::npos || platform::DirectoryExists(dataDir)) return std::nullopt;
  std::string rest = dataDir.substr(mark + 1);
  // When only spaces follow the mark, the search gives npos and erase empties the string, so no
  // tail is added below.
  rest.erase(0, rest.find_first_not_of(' '));
  std::string line = "  qb5to7 \"" + dataDir.substr(0, mark) + "\"";
  if (!rest.empty()) line += " " + rest;
  return std::vector<std::string>{
      "the data directory \"" + dataDir +
          "\" holds a quotation mark: a backslash just before a closing quotation mark keeps "
          "that mark in the argument, and what follows it becomes part of the folder's name.  "
          "Leave out the last backslash of the folder (or double it), as in:",
      line};
}

std::optional<std::string> SpacedPathHint(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is not an option and counts as positional.
    if (a.size() > 1 && a[0] == '-') {
      if (TakesValue(a)) ++i;
      continue;
    }
    positional.push_back(a);
  }
  if (positional.size() < 2) return std::nullopt;
  bool path = false;
  std::string joined;
  for (const std::string& p : positional) {
    path = path || LooksLikePath(p);
    joined += (joined.empty() ? "" : " ") + p;
  }
  // Without a path among them the extra words are probably not a cut folder name; C:\My and Data
  // give "C:\My Data".
  if (!path) return std::nullopt;
  return "a path with spaces is one argument only in quotation marks: \"" + joined + "\"";
}

}  // namespace qb::cli

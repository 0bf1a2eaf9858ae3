// The option a mistyped one was probably meant to be.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qb::cli {

// The first argument that looks like an option ("-x", "--name", "--name=value") and is none of
// the known ones; a group of known one-letter flags ("-qv") and a one-letter option with its
// value attached ("-ofile") count as known. Arguments after "--" are not options.
std::optional<std::string> FirstUnknownOption(const std::vector<std::string>& args,
                                              const std::vector<std::string>& known);

// The known option nearest to the unknown one, when it is near enough to be a slip of the keys.
std::optional<std::string> NearestOption(const std::string& unknown,
                                         const std::vector<std::string>& known);

}  // namespace qb::cli

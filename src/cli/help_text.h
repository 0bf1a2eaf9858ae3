// The text of --help: usage, options, examples and exit statuses, within 80 columns.
#pragma once
#include <string>

namespace qb::cli {

// importLogPlace: where the import log goes by default on this machine.
std::string HelpText(const std::string& importLogPlace);

}  // namespace qb::cli

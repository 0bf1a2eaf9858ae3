/*
 * Lists a store in a fixed order: code page, data directory, warning about a partial store, then
 * the listing itself. Problems go to standard error and the listing to standard output, which
 * stays empty when the directory is refused.
 */
#include "cli/list_command.h"

#include <memory>
#include <stdexcept>

#include "cli/exit_status.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "run/data_dir_choice.h"
#include "run/partial_store.h"
#include "run/store_listing_lines.h"

namespace qb::cli {

namespace {

void Message(const std::string& text) { platform::WriteText(stderr, "qb5to7: " + text + "\n"); }

}  // namespace

int ListStore(const std::string& dataDir, const std::string& codePageName) {
  std::unique_ptr<platform::AnsiCodePage> codePage;
  try {
    // Made first, so an unknown name ends the command before any directory is looked at.
    codePage = std::make_unique<platform::AnsiCodePage>(codePageName);
  } catch (const std::exception& e) {
    Message(e.what());
    return kExitRefused;
  }
  platform::Utf8Console console;
  const DataDirChoice choice =
      dataDir.empty() ? SavedDataDirectory() : ChosenDataDirectory(dataDir);
  // Only a warning: the listing still goes ahead.
  if (const auto partial = PartOfStore(choice.path))
    Message("warning: " + PartialStoreWarning(*partial));
  const ListedStore listed = ListDataDirectory(choice);
  if (listed.refusal) {
    Message(*listed.refusal);
    return kExitRefused;
  }
  std::string text;
  // The code page is needed only here, when the listing is turned into lines.
  for (const std::string& line : StoreListingLines(choice.path, listed.listing, *codePage))
    text += line + "\n";
  platform::WriteText(stdout, text);
  return 0;
}

}  // namespace qb::cli

// What a run exported and what it lost, told in one closing line, and the exit status it gives
// the command line.
#pragma once
#include <cstdint>
#include <string>

namespace qb {

struct RunTotals {
  std::int32_t clipsExported = 0;
  std::int32_t collectionsExported = 0;  // collections read to their end
  std::int32_t clipsSkipped = 0;
  std::int32_t itemsSkipped = 0;           // items left out of clips that were exported
  std::int32_t collectionFilesUnread = 0;  // collection files whose reading ended in an error
  std::string exportFile;
  std::string importLog;   // where the details of what was lost are
  std::string lossReport;  // the report written of each loss, when one was
};

bool SomethingLost(const RunTotals& totals);

// "Exported 8 clips in 3 collections to "FILE"." and, when something was lost, what it was and
// the import log's path.
std::string SummaryText(const RunTotals& totals);

}  // namespace qb

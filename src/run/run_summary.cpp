/*
 * Puts a run's totals into one line of text: what was exported, then the losses, then where to
 * read more. SomethingLost decides whether the middle part appears; the loss report is named
 * either way when there is one.
 */
#include "run/run_summary.h"

#include <vector>

namespace qb {

namespace {

std::string Count(std::int32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool SomethingLost(const RunTotals& totals) {
  return totals.clipsSkipped > 0 || totals.itemsSkipped > 0 || totals.collectionFilesUnread > 0;
}

std::string SummaryText(const RunTotals& totals) {
  std::string text = "Exported " + Count(totals.clipsExported, "clip", "clips") + " in " +
                     Count(totals.collectionsExported, "collection", "collections") + " to \"" +
                     totals.exportFile + "\".";
  const std::string report =
      totals.lossReport.empty() ? "" : "  \"" + totals.lossReport + "\" names each loss.";
  if (!SomethingLost(totals)) return text + report;
  // Holds at least one phrase by the end, because SomethingLost tests the same three counts; a new
  // kind of loss belongs in both, or the text could read "Lost: ." With 2 clips and 1 item it
  // becomes "Lost: 2 clips skipped, 1 item left out of its clip."
  std::vector<std::string> lost;
  if (totals.clipsSkipped > 0)
    lost.push_back(Count(totals.clipsSkipped, "clip", "clips") + " skipped");
  if (totals.itemsSkipped > 0) {
    lost.push_back(totals.itemsSkipped == 1
                       ? std::string("1 item left out of its clip")
                       : std::to_string(totals.itemsSkipped) + " items left out of their clips");
  }
  if (totals.collectionFilesUnread > 0) {
    lost.push_back(Count(totals.collectionFilesUnread, "collection file", "collection files") +
                   " not read to the end");
  }
  text += "  Lost: ";
  for (std::size_t i = 0; i < lost.size(); ++i) text += (i > 0 ? ", " : "") + lost[i];
  text += ".";
  if (!totals.importLog.empty()) text += "  The import log \"" + totals.importLog + "\" tells why.";
  return text + report;
}

}  // namespace qb

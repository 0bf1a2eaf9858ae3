/*
 * Words the losses at two lengths, a few lines for the command line and the whole text for the
 * file. Both build their entries with LossLine and close with a count of what they leave out.
 */
#include "run/loss_report_text.h"

namespace qb {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string LossLine(const LostEntry& e) {
  std::string line = "Collection " + Quoted(e.collection);
  line += " (" + (e.folder.empty() ? std::string("the data directory") : e.folder) + ")";
  switch (e.kind) {
    case LostEntry::Kind::Clip:
      line += ", clip " + Quoted(e.clip) + " skipped";
      break;
    case LostEntry::Kind::Item:
      // A known format is quoted, as in: its "Bitmap" item. Without one the words are just: its
      // item.
      line += ", clip " + Quoted(e.clip) + ", its " +
              (e.format.empty() ? std::string("item") : Quoted(e.format) + " item");
      break;
    case LostEntry::Kind::CollectionFile:
      line += ", its collection file";
      break;
  }
  line += ": " + e.reason;
  // The file is added only when the reason does not name it already: "I401.bmp is missing" gets no
  // second I401.bmp.
  if (!e.file.empty() && e.reason.find(e.file) == std::string::npos) line += " (" + e.file + ")";
  return line + ".";
}

std::vector<std::string> LossLinesShown(const LossReport& report, std::size_t shown) {
  std::vector<std::string> lines;
  const auto& entries = report.Entries();
  for (std::size_t i = 0; i < entries.size() && i < shown; ++i)
    lines.push_back(LossLine(entries[i]));
  // Counted from the report's total, not from the entries it holds, so entries it did not keep are
  // included: a total of 25 with 10 lines shown gives "... and 15 more".
  const std::int64_t more = report.Total() - static_cast<std::int64_t>(lines.size());
  if (more > 0) lines.push_back("... and " + std::to_string(more) + " more");
  return lines;
}

std::string LossReportText(const LossReport& report) {
  std::string text = "What was lost, " + std::to_string(report.Total()) +
                     (report.Total() == 1 ? " entry" : " entries") +
                     ", in the order the store was read:\n";
  for (const LostEntry& e : report.Entries()) text += LossLine(e) + "\n";
  if (report.Dropped() > 0) {
    text += "... and " + std::to_string(report.Dropped()) +
            " more, not kept; the import log names each of them.\n";
  }
  return text;
}

}  // namespace qb

/*
 * Writes, replaces or removes the report of what a run lost. KeepLossReport chooses by the run's
 * state: with no losses the old report goes, otherwise the text is written under a temporary name
 * and then put over the report, so a write that fails midway does not touch the earlier one.
 */
#include "run/loss_report_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fs.h"
#include "run/loss_report_text.h"

namespace qb {

std::string LossReportPath(const std::string& importLog) {
  if (importLog.empty()) return "";
  std::string folder = platform::FolderOf(importLog);
  // An empty folder stays empty, since a separator added to it would name the root.
  if (!folder.empty() && !platform::EndsWithSeparator(folder)) folder += platform::kPathSeparator;
  return folder + kLossReportName;
}

bool WriteLossReport(const ExportTarget& target, const std::string& text, std::string* whyNot) {
  const platform::OutputFolder& folder = *target.folder;
  const std::string temporary = "." + target.name + ".new";
  folder.Remove(temporary);  // one a run that was ended left
  std::FILE* file = folder.Create(temporary);
  if (file == nullptr) {
    if (whyNot != nullptr) *whyNot = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved at once, because fclose may change errno.
  const int err = errno;
  // Closing writes out what is still buffered, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !folder.Replace(temporary, target.name)) {
    if (whyNot != nullptr) *whyNot = std::strerror(!written ? err : errno);
    folder.Remove(temporary);
    return false;
  }
  return true;
}

void RemoveLossReport(const ExportTarget& target) { target.folder->Remove(target.name); }

std::optional<std::string> KeepLossReport(const OutputDecision& outputs, RunState& state) {
  if (!outputs.lossReportTarget) return std::nullopt;
  const ExportTarget& target = *outputs.lossReportTarget;
  if (state.losses.Empty()) {
    RemoveLossReport(target);
    return std::nullopt;
  }
  std::string why;
  if (!WriteLossReport(target, LossReportText(state.losses), &why)) return why;
  // Set only after the write succeeded, so the summary names no report that could not be written.
  state.totals.lossReport = target.path;
  return std::nullopt;
}

}  // namespace qb

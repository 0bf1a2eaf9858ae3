// What the window does after a written export beyond its summary: the loss report kept beside the
// import log and shown on request, and the check of the written file.
#include <cstddef>

#include "export/export_check.h"
#include "platform/fs.h"
#include "run/loss_report_file.h"
#include "run/loss_report_text.h"
#include "window/window_model.h"
#include "window/window_texts.h"

namespace qb::window {

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return lines;
    at = end + 1;
  }
}

}  // namespace

void WindowModel::KeepLossReport(const OutputDecision& outputs) {
  if (const auto why = qb::KeepLossReport(outputs, state_)) {
    view_.Warn(kCannotWriteLossReport + ("\"" + outputs.lossReportTarget->path + "\": " + *why));
  }
  if (state_.losses.Empty()) return;
  lossReport_ = LossReportText(state_.losses);
  lossReportWritten_ = !state_.totals.lossReport.empty();
  view_.ShowButton(Button::WhatWasLost, true);
}

// The same text as the command line's --verify, one log line each; a file that does not hold
// what was written is a warning too, never a success.
void WindowModel::CheckWrittenExport(const std::string& exportFile, const WrittenDigests& digests) {
  const ExportCheck check = qb::CheckExport(exportFile, digests);
  const std::string text = ExportCheckText(check);
  for (const std::string& line : LinesOf(text)) view_.AppendLogLine(line);
  if (!check.Passed()) view_.Warn(text);
}

void WindowModel::ShowLossReport() {
  if (lossReport_.empty()) return;
  const std::string intro = lossReportWritten_
                                ? kLossReportIntro + ("\"" + state_.totals.lossReport + "\":")
                                : std::string(kLossReportNotWritten);
  view_.ShowLossReport(intro, lossReport_);
}

void WindowModel::OpenLossReportFolder() {
  const std::string report = LossReportPath(log_->LogFileName());
  const std::string folder = platform::FolderOf(report) + platform::kPathSeparator;
  const bool select = platform::FileExists(report);
  if (!view_.OpenFolder(folder, select ? report : std::string())) {
    view_.Warn(kCannotOpenReportFolder + ("\"" + folder + "\"."));
  }
}

}  // namespace qb::window

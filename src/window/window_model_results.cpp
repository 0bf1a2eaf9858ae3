// What the window does after a written export beyond its summary: the loss report kept beside the
// import log and shown on request, and the check of the written file.
#include <chrono>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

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

// Off the window's thread: it reads the whole file back. Until it ends the log's last line says
// so, and Go stays disabled.
void WindowModel::CheckWrittenExport(const std::string& exportFile, WrittenDigests digests) {
  checkingExport_ = true;
  view_.AppendLogLine(kCheckingExportText);
  tasks_.Start(std::chrono::milliseconds(0),
               [this, exportFile, written = std::make_shared<WrittenDigests>(std::move(digests))](
                   const BackgroundTasks::Post& /*post*/,
                   const std::stop_token& stop) -> BackgroundTasks::Finish {
                 ExportCheck check = qb::CheckExport(exportFile, *written, kPartBytes, stop);
                 return [this, check = std::move(check)] { ExportChecked(check); };
               });
}

// The same text as the command line's --verify, one log line each, the first in place of the
// line that said the check was at work; a file that does not hold what was written is a warning
// too, never a success.
void WindowModel::ExportChecked(const ExportCheck& check) {
  checkingExport_ = false;
  const std::string text = ExportCheckText(check);
  const std::vector<std::string> lines = LinesOf(text);
  view_.ReplaceLastLogLine(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) view_.AppendLogLine(lines[i]);
  EnableGoWhenIdle();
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

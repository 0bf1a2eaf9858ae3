// What one import carries from the walk down to the writers: the document, the progress log,
// the counters and the replaceable services.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "app/run_shell.h"
#include "common/clock.h"
#include "common/guid.h"
#include "export/export_document.h"
#include "platform/codepage.h"
#include "platform/system.h"

namespace qb {

struct RunCounters {
  std::int32_t ClipsLoaded = 0;
  std::int32_t ClipsSkipped = 0;
};

struct ImportContext {
  ExportDocument& doc;
  IRunShell& shell;  // the progress log
  IClock& clock;
  IGuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
  const std::atomic<bool>* abortRequested = nullptr;
  unsigned imageThreads = 0;
  // The data directory, links resolved, with its separator: nothing outside it is read. Empty:
  // no such limit (tests that read streams of their own).
  std::string dataRoot = {};

  RunCounters counters;
  WalkStats stats;

  void AppendLine(const std::string& ansiText) { shell.AppendLine(codePage.ToUtf8(ansiText)); }
  // Between clips: stop when asked to, and let the shell show the figures.
  void BetweenClips();
};

}  // namespace qb

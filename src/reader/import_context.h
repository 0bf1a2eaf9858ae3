// What one import carries from the walk down to the item reader: where what was read goes, the
// progress log, the counters and the replaceable services.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "common/clock.h"
#include "common/guid.h"
#include "log/log_reporter.h"
#include "model/import_sink.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "reader/loss_report.h"
#include "reader/walk_progress_log.h"

namespace qb {

struct RunCounters {
  std::int32_t clipsLoaded = 0;
  std::int32_t clipsSkipped = 0;
  std::int32_t itemsSkipped = 0;       // items left out of clips that were kept
  std::int32_t collectionFiles = 0;    // collection files the walk found, read or not
  std::int32_t collectionsUnread = 0;  // of those, the ones whose reading ended in an error line
};

// What the readers ask of the program: the time of new clips, new IDs, the code page of the
// store's texts and the clipboard format numbers; replaceable in tests.
struct ReaderServices {
  Clock& clock;
  GuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
};

struct ImportContext {
  // Where what is read goes: the collections and kept clips, the progress log, the import log.
  ImportSink& sink;
  WalkProgressLog& progress;
  LogReporter& log;
  ReaderServices services;
  const std::atomic<bool>* abortRequested = nullptr;

  RunCounters counters;
  WalkStats stats;
  LossReport losses;  // each loss the counters count, in words

  void AppendLine(const std::string& ansiText) {
    progress.AppendLine(services.codePage.ToUtf8(ansiText));
  }
  // Between clips: stop when asked to, and let the progress log show the figures.
  void BetweenClips();
};

}  // namespace qb

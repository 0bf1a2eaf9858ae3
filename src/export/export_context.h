// What the element writers of one export need: the document, the progress log, the code page of
// the store's text, the clock (for its time zone) and the threads for image encoding.
#pragma once
#include <string>

#include "common/clock.h"
#include "common/progress_log.h"
#include "export/export_document.h"
#include "export/written_digests.h"
#include "image/png_workers.h"
#include "platform/codepage.h"

namespace qb {

struct ExportContext {
  ExportDocument& doc;
  ProgressLog& progress;
  const platform::AnsiCodePage& codePage;
  Clock& clock;               // asked for the zone in force as each clip is written
  unsigned imageThreads = 0;  // threads for PNG encoding (0: the machine's cores)
  // The PNG workers kept through the run (imageThreads of them); none: each image starts its own.
  image::PngWorkers* imageWorkers = nullptr;
  // Where the digests of what is written are kept for a check of the file; none: not kept.
  WrittenDigests* digests = nullptr;

  void AppendLine(const std::string& ansiText) { progress.AppendLine(codePage.ToUtf8(ansiText)); }
};

}  // namespace qb

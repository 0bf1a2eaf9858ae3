// Feeds arbitrary bytes to the collection reader as a collection file: the header, the clip
// records and their inline items, and the element writers behind them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/byte_stream.h"
#include "common/clock.h"
#include "common/guid.h"
#include "export/export_document.h"
#include "export/export_sink.h"
#include "log/log_reporter.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "reader/collection_reader.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/store_plan.h"
#include "reader/walk_progress_log.h"

namespace {

class QuietLog final : public qb::WalkProgressLog {
 public:
  void AppendLine(const std::string&) override {}
  void ReplaceLastLine(const std::string&) override {}
};

class QuietImportLog final : public qb::LogReporter {
 public:
  void Report(qb::LogLevel, std::string_view, std::string_view) noexcept override {}
};

// A fresh empty folder, opened as the walk opens a collection's folder.
struct EmptyFolder {
  EmptyFolder()
      : path(MakeEmpty()),
        handle(*qb::platform::DirHandle::Open(path)),
        plan(qb::PlanFolder(handle, nullptr, true)) {}
  static std::string MakeEmpty() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qb5to7-fuzz-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }
  std::string path;
  qb::platform::DirHandle handle;
  qb::PlannedFolder plan;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qb::platform::AnsiCodePage codePage("WINDOWS-1252");
  qb::ExportDocument doc("Quillbox_XML");
  QuietLog log;
  QuietImportLog importLog;
  qb::FixedClock clock(qb::CivilTime{}, std::nullopt);
  qb::SequenceGuidSource guids;
  qb::platform::ClipboardFormats formats;
  qb::ExportSink sink(qb::ExportContext{doc, log, codePage, clock, 1});
  qb::ImportContext ctx{sink, log, importLog, {clock, guids, codePage, formats}, nullptr, {}, {}};
  qb::MemoryStream stream(data, size);
  qb::CollectionReader coll(ctx);
  // Sidecar names point into an empty folder: image and data-file items fail as missing, which
  // is what a damaged record naming them would meet.
  static const EmptyFolder empty;
  qb::SidecarFiles sidecars(empty.path, empty.handle, empty.plan, nullptr, &importLog);
  coll.ReadCollection(stream, sidecars);
  return 0;
}

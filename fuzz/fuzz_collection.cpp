// Feeds arbitrary bytes to the collection reader as a collection file: the header, the clip
// records and their inline items, and the element writers behind them.
#include <cstddef>
#include <cstdint>

#include "app/run_shell.h"
#include "common/byte_stream.h"
#include "common/clock.h"
#include "common/guid.h"
#include "export/export_document.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "reader/clip_coll.h"
#include "reader/import_context.h"

namespace {

class QuietShell final : public qb::IRunShell {
 public:
  void ShowWarning(const std::string&) override {}
  void AppendLine(const std::string&) override {}
  void ReplaceLastLine(const std::string&) override {}
  void SetProgress(int p) override { progress_ = p; }
  int Progress() const override { return progress_; }
  void RepaintProgress() override {}
  void ProcessPendingEvents() override {}
  void EnableDone() override {}
  void ShowOpenExportDir() override {}

 private:
  int progress_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qb::platform::AnsiCodePage codePage("WINDOWS-1252");
  qb::ExportDocument doc("Quillbox_XML");
  QuietShell shell;
  qb::FixedClock clock(qb::CivilTime{}, std::nullopt);
  qb::SequenceGuidSource guids;
  qb::platform::ClipboardFormats formats;
  qb::ImportContext ctx{doc, shell, clock, guids, codePage, formats, nullptr, 1, {}, {}, {}};
  qb::MemoryStream stream(data, size);
  qb::TClipColl coll(ctx);
  // Sidecar names point into a folder that does not exist: image and data-file items fail
  // as missing, which is what a damaged record naming them would meet.
  coll.ReadCollection(stream, "/nonexistent-qb5to7-fuzz/");
  return 0;
}

// qb5to7: converts a version-5 data directory into one export file, from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "cli/console_shell.h"
#include "common/version.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "platform/interrupt.h"
#include "platform/memory.h"
#include "platform/process_limits.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/version.h"
#include "run/defaults.h"
#include "run/import_log_path.h"
#include "run/output_paths.h"
#include "run/run.h"

namespace {

struct Options {
  std::string dataDir;
  std::string output;
  std::string log;
  std::string codepage;
  bool quiet = false;
};

// The version of the program file (its version resource on Windows).
std::string VersionText() {
  const auto v = qb::platform::ExecutableFileVersion();
  if (!v) return qb::kVersionText;
  return std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->release) + "." +
         std::to_string(v->build);
}

int Run(const Options& opt) {
  qb::RunState state;
  qb::platform::FilesLeftBehind leftBehind;
  qb::platform::InterruptWatcher interrupts(state.abortRequested, &leftBehind);

  std::unique_ptr<qb::platform::AnsiCodePage> codePage;
  try {
    codePage = std::make_unique<qb::platform::AnsiCodePage>(opt.codepage);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qb5to7: %s\n", e.what());
    return 2;
  }
  auto clock = qb::platform::MakeSystemClock();
  auto guids = qb::MakeRandomGuidSource();
  qb::platform::ClipboardFormats formats;
  for (const char* name : qb::kStartupFormatNames) formats.Register(name);

  // Without DATA_DIR, the data directory the old program saved, as the window takes it.
  const std::string dataDir = opt.dataDir.empty() ? qb::platform::ReadDataDirectorySetting() : opt.dataDir;
  const std::string computer = qb::platform::ComputerName();
  const std::string exportFile =
      opt.output.empty() ? qb::MakeExportDefaults(qb::platform::DocumentsDir(), computer, clock->Now()).fileName
                         : opt.output;
  const std::string logPath = opt.log.empty() ? qb::DefaultImportLogPath() : opt.log;

  // The store is never written, not even by the start-up entry of the log: the paths are
  // looked at before the log is opened (the run looks again).
  if (const auto refusal = qb::RefuseOutputPaths(dataDir, exportFile, logPath)) {
    std::fprintf(stderr, "qb5to7: %s\n", refusal->c_str());
    return 2;
  }
  qb::InstallAppLog(std::make_unique<qb::ImportLog>(qb::kLogMask, logPath, *clock, [](const std::string& text) {
    std::fprintf(stderr, "qb5to7: %s\n", text.c_str());
  }));
  qb::ImportLogReporter startUpLog(
      [](const std::string& text) { std::fprintf(stderr, "qb5to7: %s\n", text.c_str()); });
  startUpLog.Report(qb::LogLevel::Session, qb::log_section::kStartUp, "Starting Up ");

  qb::platform::Utf8Console console;
  // Output that has nowhere to go (`qb5to7 ... | head`) ends the run as a broken pipe would.
  qb::cli::ConsoleShell shell(opt.quiet, qb::platform::StandardErrorIsTerminal(),
                              [&interrupts] { interrupts.Request(qb::platform::kBrokenPipeSignal); });
  qb::RunServices services{shell, *clock, *guids, *codePage, formats, computer, 0};
  services.leftBehind = &leftBehind;
  try {
    const qb::RunOutcome outcome = qb::RunConversion(services, state, dataDir, exportFile);
    shell.Finish();
    if (outcome == qb::RunOutcome::Written) {
      if (!opt.quiet) std::printf("Export file: %s\n", exportFile.c_str());
      return 0;
    }
    return outcome == qb::RunOutcome::Cancelled ? 1 : 2;
  } catch (const qb::RunAborted& e) {
    shell.Finish();
    std::fprintf(stderr, "qb5to7: %s\n", e.what());
    return interrupts.Signal() != 0 ? interrupts.ExitStatus() : 130;
  } catch (const std::exception& e) {
    shell.Finish();
    std::fprintf(stderr, "qb5to7: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Started from the Explorer, the console is the program's own: its last lines stay until Enter.
  const qb::platform::ConsoleCloseWait closeWait;
  qb::platform::Utf8Arguments args(argc, argv);
  qb::platform::TuneAllocatorForLargeBlocks();
  qb::platform::RaiseOpenFileLimit();
  Options opt;
  CLI::App app{"Converts a version-5 data directory into an XML export file for version 7.1 or later."};
  app.name("qb5to7");
  app.set_version_flag("--version", "qb5to7 " + VersionText());
  app.add_option("DATA_DIR", opt.dataDir,
                 "the version-5 data directory (holds one folder per collection; default: the one the old "
                 "program saved)");
  app.add_option("-o,--output", opt.output,
                 "the export file (default: Documents/Quillbox_Export if it exists, else Documents, "
                 "Quillbox_5-7-Convert_<computer>_<time>.XML)");
  app.add_option("--log", opt.log, "the import log (default: importlog.txt beside the program, else the state folder)");
  app.add_option("--codepage", opt.codepage,
                 "the ANSI code page of the version-5 texts (default: the system's ANSI code page on Windows, "
                 "WINDOWS-1252 elsewhere)");
  app.add_flag("-q,--quiet", opt.quiet, "no progress log on standard output");
  try {
    app.parse(args.Count(), args.Values());
  } catch (const CLI::ParseError& e) {
    const int rc = app.exit(e);
    return rc == 0 ? 0 : 2;
  }
  return Run(opt);
}

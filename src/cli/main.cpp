// qb5to7: converts a version-5 data directory into one export file, from the command line.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "cli/console_shell.h"
#include "cli/help_text.h"
#include "cli/option_suggestion.h"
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
#include "run/data_dir_choice.h"
#include "run/defaults.h"
#include "run/exit_status.h"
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
  bool verbose = false;
};

// Every message of the tool begins with its name.
void Message(const std::string& text) { qb::platform::WriteText(stderr, "qb5to7: " + text + "\n"); }

// The version of the program file (its version resource on Windows).
std::string VersionText() {
  const auto v = qb::platform::ExecutableFileVersion();
  if (!v) return qb::kVersionText;
  return std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->release) + "." +
         std::to_string(v->build);
}

// The export path from -o: a name without a folder is in the current folder; none when the
// option names no file (the message was given).
std::optional<std::string> ExportPathOption(const std::string& output) {
  if (output == "-") {
    Message("cannot write the export to standard output (-o -): name a file, such as -o export.xml");
    return std::nullopt;
  }
  if (qb::platform::FolderOf(output).empty()) return std::string(".") + qb::platform::kPathSeparator + output;
  return output;
}

// The import log's failure to open, naming the file; the run goes on without it.
void TellLogFailure(const std::string& logPath, const std::string& text) {
  const int error = errno;
  std::string message = text + " \"" + logPath + "\"";
  if (error != 0) message += std::string(": ") + std::strerror(error);
  Message(message + "; the run goes on without the import log.");
}

// The closing summary: on standard output, or on standard error when something was lost, so a
// quiet run also tells it.
void PrintSummary(qb::cli::ConsoleShell& shell, const qb::RunTotals& totals) {
  const std::string text = qb::SummaryText(totals);
  if (qb::SomethingLost(totals)) {
    shell.PrintMessage(text);
  } else {
    shell.PrintOutput(text);
  }
}

int Run(const Options& opt) {
  qb::RunState state;
  qb::platform::FilesLeftBehind leftBehind;
  qb::platform::InterruptWatcher interrupts(state.abortRequested, &leftBehind);

  std::unique_ptr<qb::platform::AnsiCodePage> codePage;
  try {
    codePage = std::make_unique<qb::platform::AnsiCodePage>(opt.codepage);
  } catch (const std::exception& e) {
    Message(e.what());
    return qb::kExitRefused;
  }
  auto clock = qb::platform::MakeSystemClock();
  auto guids = qb::MakeRandomGuidSource();
  qb::platform::ClipboardFormats formats;
  for (const char* name : qb::kStartupFormatNames) formats.Register(name);

  // Without DATA_DIR, the data directory the old program saved, as the window takes it.
  const qb::DataDirChoice dataDir =
      opt.dataDir.empty() ? qb::SavedDataDirectory() : qb::ChosenDataDirectory(opt.dataDir);
  const std::string computer = qb::platform::ComputerName();
  std::string exportFile;
  if (opt.output.empty()) {
    // A default name never replaces an earlier export; a name the user gave does.
    exportFile = qb::FreeExportName(
        qb::MakeExportDefaults(qb::platform::DocumentsDir(), computer, clock->Now()).fileName);
  } else if (const auto given = ExportPathOption(opt.output)) {
    exportFile = *given;
  } else {
    return qb::kExitRefused;
  }
  const std::string logPath = opt.log.empty() ? qb::DefaultImportLogPath() : opt.log;

  // The store is never written, not even by the start-up entry of the log: the paths are
  // looked at before the log is opened (the run looks again).
  if (const auto refusal = qb::RefuseOutputPaths(dataDir.path, exportFile, logPath)) {
    Message(*refusal);
    return qb::kExitRefused;
  }
  errno = 0;
  qb::InstallAppLog(std::make_unique<qb::ImportLog>(qb::kLogMask, logPath, *clock, [&logPath](const std::string& text) {
    TellLogFailure(logPath, text);
  }));
  qb::ImportLogReporter startUpLog([](const std::string& text) { Message(text); });
  startUpLog.Report(qb::LogLevel::Session, qb::log_section::kStartUp, "Starting Up ");

  qb::platform::Utf8Console console;
  const qb::cli::Output output =
      opt.quiet ? qb::cli::Output::Quiet : opt.verbose ? qb::cli::Output::Verbose : qb::cli::Output::Overview;
  // Output that has nowhere to go (`qb5to7 ... | head`) ends the run as a broken pipe would.
  qb::cli::ConsoleShell shell(output, qb::platform::StandardErrorIsTerminal(),
                              [&interrupts] { interrupts.Request(qb::platform::kBrokenPipeSignal); });
  qb::RunServices services{shell, *clock, *guids, *codePage, formats, computer, 0};
  services.leftBehind = &leftBehind;
  try {
    const qb::RunOutcome outcome = qb::RunConversion(services, state, qb::RunPaths{dataDir, exportFile});
    shell.Finish();
    if (outcome == qb::RunOutcome::Written) PrintSummary(shell, state.totals);
    return qb::ExitStatusOf(outcome, state.totals);
  } catch (const qb::RunAborted& e) {
    shell.Finish();
    Message(e.what());
    return interrupts.Signal() != 0 ? interrupts.ExitStatus() : 130;
  } catch (const std::exception& e) {
    shell.Finish();
    Message(e.what());
    return qb::kExitError;
  } catch (...) {
    // Not one of ours nor the library's: still an error with its status, never an ended program.
    shell.Finish();
    Message("the run ended with an unknown error.");
    return qb::kExitError;
  }
}

// The options as written on the command line, for --help and the suggestion of a mistyped one.
const std::vector<std::string> kKnownOptions = {"-o", "--output", "--log", "--codepage", "-v", "--verbose",
                                                "-q", "--quiet",  "-h",    "--help",     "-V", "--version"};

// A usage error: what was wrong, the option probably meant, and where the options are told.
int UsageError(const CLI::ParseError& e, const std::vector<std::string>& args) {
  std::string text = e.what();
  if (const auto unknown = qb::cli::FirstUnknownOption(args, kKnownOptions)) {
    text = "unknown option " + *unknown + ".";
    if (const auto nearest = qb::cli::NearestOption(*unknown, kKnownOptions)) {
      text += "  Did you mean " + *nearest + "?";
    }
  } else if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    text = "one data directory at most: " + text;
  }
  Message(text);
  Message("see 'qb5to7 --help' for the options.");
  return qb::kExitRefused;
}

// Reads the command line into opt; an exit status when the program ends here (help, version,
// bad usage).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& opt) {
  CLI::App app{"Converts a version-5 data directory into an XML export file for version 7.1 or later."};
  app.name("qb5to7");
  app.set_help_flag();  // our own help text, within 80 columns
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("-V,--version", version);
  app.add_option("DATA_DIR", opt.dataDir);
  app.add_option("-o,--output", opt.output);
  app.add_option("--log", opt.log);
  app.add_option("--codepage", opt.codepage);
  app.add_flag("-q,--quiet", opt.quiet);
  app.add_flag("-v,--verbose", opt.verbose);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return UsageError(e, std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  }
  if (help) {
    qb::platform::WriteText(stdout, qb::cli::HelpText(qb::ImportLogPlace()));
    return 0;
  }
  if (version) {
    std::printf("qb5to7 %s\n", VersionText().c_str());
    return 0;
  }
  if (opt.quiet && opt.verbose) {
    Message("-q and -v exclude each other.");
    return qb::kExitRefused;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Started from the Explorer, the console is the program's own: its last lines stay until Enter.
  const qb::platform::ConsoleCloseWait closeWait;
  qb::platform::Utf8Arguments args(argc, argv);
  qb::platform::TuneAllocatorForLargeBlocks();
  qb::platform::RaiseOpenFileLimit();
  Options opt;
  if (const auto status = ParseCommandLine(args.Count(), args.Values(), opt)) return *status;
  return Run(opt);
}

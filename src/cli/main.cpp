// qb5to7: converts a version-5 data directory into one export file, from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "cli/argument_hints.h"
#include "cli/console_shell.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/list_command.h"
#include "cli/option_suggestion.h"
#include "common/version.h"
#include "export/export_check.h"
#include "log/import_log.h"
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
#include "run/import_log_path.h"
#include "run/loss_report_file.h"
#include "run/loss_report_text.h"
#include "run/output_paths.h"
#include "run/partial_store.h"
#include "run/program_start.h"
#include "run/run.h"
#include "run/store_search.h"

namespace {

struct Options {
  std::string dataDir;
  std::string output;
  std::string log;
  std::string codepage;
  bool quiet = false;
  bool verbose = false;
  bool verify = false;
  bool find = false;
  std::vector<std::string> findFolders;
  bool list = false;
};

// Every message of the tool begins with its name.
void Message(const std::string& text) { qb::platform::WriteText(stderr, "qb5to7: " + text + "\n"); }

// The version of the program file (its version resource on Windows).
std::string VersionText() {
  const auto v = qb::platform::ExecutableFileVersion();
  if (!v) return qb::kVersionText;
  return std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
         std::to_string(v->release) + "." + std::to_string(v->build);
}

// The export path from -o: a name without a folder is in the current folder; none when the
// option names no file (the message was given).
std::optional<std::string> ExportPathOption(const std::string& output) {
  if (output == "-") {
    Message(
        "cannot write the export to standard output (-o -): name a file, such as -o export.xml");
    return std::nullopt;
  }
  if (qb::platform::FolderOf(output).empty())
    return std::string(".") + qb::platform::kPathSeparator + output;
  return output;
}

// The import log's failure to open, naming the file and the reason; the run goes on without it.
void TellLogFailure(const qb::ImportLog& log) {
  std::string message = std::string(qb::kCannotOpenLog) + " \"" + log.LogFileName() + "\"";
  if (!log.FailureReason().empty()) message += ": " + log.FailureReason();
  Message(message + "; the run goes on without the import log.");
}

// Without DATA_DIR, which folder is converted and where it was saved, before anything else is
// said (a saved folder that is gone, or none saved, gets the run's warning instead).
void TellSavedDataDirectory(const qb::DataDirChoice& dataDir) {
  if (dataDir.chosen || dataDir.setting.source == qb::platform::SettingSource::None) return;
  if (!qb::platform::DirectoryExists(dataDir.path)) return;
  Message("converting \"" + dataDir.path + "\", the data directory saved in " +
          qb::SettingPlaceText(dataDir.setting) + ".");
}

// The closing summary: on standard output, or on standard error when something was lost, so a
// quiet run also tells it; for a data directory that is part of a store, which store.
void PrintSummary(qb::cli::ConsoleShell& shell, const qb::RunTotals& totals,
                  const std::optional<qb::PartialStore>& partial) {
  std::string text = qb::SummaryText(totals);
  if (partial) text += "  " + qb::PartialStoreNote(*partial);
  if (qb::SomethingLost(totals)) {
    shell.PrintMessage(text);
  } else {
    shell.PrintOutput(text);
  }
}

// lost-clips.txt beside the import log: the whole report when something was lost, named in the
// summary; a report an earlier run left is removed when nothing was.
void KeepLossReport(qb::cli::ConsoleShell& shell, const qb::OutputDecision& outputs,
                    qb::RunState& state) {
  if (const auto why = qb::KeepLossReport(outputs, state)) {
    shell.PrintMessage("cannot write the loss report \"" + outputs.lossReportTarget->path +
                       "\": " + *why);
  }
}

// --find: the stores found, newest first, on standard output; nothing is written.
int Find(const Options& opt) {
  qb::platform::Utf8Console console;
  std::vector<qb::platform::StorePlace> places;
  for (const std::string& folder : opt.findFolders) {
    if (!folder.empty()) places.push_back({folder, qb::kSearchLevels});  // none: given alone
  }
  if (!opt.dataDir.empty()) places.push_back({opt.dataDir, qb::kSearchLevels});
  if (places.empty()) places = qb::DefaultSearchPlaces();
  const qb::StoreSearch found = qb::FindStores(places);
  if (found.stoppedEarly) {
    Message("the search stopped after " + std::to_string(qb::kSearchTime.count()) +
            " seconds; folders not searched yet may hold more stores (name them after --find).");
  }
  if (found.stores.empty()) {
    Message(qb::NoStoreFoundText(found));
    return qb::kExitRefused;
  }
  std::string text = qb::StoresFoundLine(found) + "\n";
  for (const auto& s : found.stores) text += s.root + "\n" + qb::FoundStoreFigures(s) + "\n";
  qb::platform::WriteText(stdout, text);
  return 0;
}

int Run(const Options& opt) {
  qb::RunState state;
  qb::platform::FilesLeftBehind leftBehind;
  qb::platform::InterruptWatcher interrupts(state.abortRequested, &leftBehind);
  // Told also when the watcher has to end a run that did not stop in time (on a terminal, over
  // the progress line).
  interrupts.SetStopMessage(std::string(qb::platform::StandardErrorIsTerminal() ? "\r\033[K" : "") +
                            "qb5to7: " + qb::RunAborted().what() + "\n");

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

  // Without DATA_DIR, the data directory the old program saved, as the window takes it.
  const qb::DataDirChoice dataDir =
      opt.dataDir.empty() ? qb::SavedDataDirectory() : qb::ChosenDataDirectory(opt.dataDir);
  TellSavedDataDirectory(dataDir);
  const std::string computer = qb::platform::ComputerName();
  std::string exportFile;
  if (!opt.output.empty()) {
    const auto given = ExportPathOption(opt.output);
    if (!given) return qb::kExitRefused;
    exportFile = *given;
  }
  const std::string logPath = opt.log.empty() ? qb::DefaultImportLogPath() : opt.log;
  const std::string reportPath = qb::LossReportPath(logPath);

  bool refused = false;
  std::optional<qb::OutputDecision> outputs;
  std::optional<qb::PartialStore> partial;
  qb::ProgramStart start = qb::StartProgram(
      qb::StartUpSteps{*clock, formats, computer, qb::platform::DocumentsDir(), logPath,
                       [&](const qb::ExportDefaults& defaults) {
                         // A default name never replaces an earlier export; a name the user gave
                         // does.
                         if (exportFile.empty()) exportFile = qb::FreeExportName(defaults.fileName);
                         // The store is never written, not even by the start-up entry of the log:
                         // where the run writes is decided before the log is opened, and the run
                         // writes there.
                         outputs = qb::DecideOutputs(dataDir.path, exportFile, reportPath);
                         if (outputs->refusal) {
                           Message(*outputs->refusal);
                           refused = true;
                           return qb::BeforeLog{false};
                         }
                         // Only part of a store: converted as asked, but told before anything is
                         // written.
                         partial = qb::PartOfStore(dataDir.path);
                         if (partial) Message("warning: " + qb::PartialStoreWarning(*partial));
                         // The log is kept out of the store by the folder and file it opens.
                         return qb::BeforeLog{true, outputs->store.get()};
                       },
                       [](const qb::ImportLog& log) { TellLogFailure(log); },
                       [](const std::string& text) { Message(text); }});
  if (start.logRefusal) Message(*start.logRefusal);
  if (refused || start.logRefusal) return qb::kExitRefused;

  qb::platform::Utf8Console console;
  const qb::cli::Output output = opt.quiet     ? qb::cli::Output::Quiet
                                 : opt.verbose ? qb::cli::Output::Verbose
                                               : qb::cli::Output::Overview;
  // Output that has nowhere to go (`qb5to7 ... | head`) ends the run as a broken pipe would.
  qb::cli::ConsoleShell shell(
      output, qb::platform::StandardErrorIsTerminal(),
      [&interrupts] { interrupts.Request(qb::platform::kBrokenPipeSignal); },
      &qb::platform::StandardErrorColumns);
  qb::RunServices services{shell, *clock, *guids, *codePage, formats, computer, 0, start.log.get()};
  services.leftBehind = &leftBehind;
  qb::WrittenDigests digests;
  if (opt.verify) services.digests = &digests;
  try {
    const qb::RunOutcome outcome =
        qb::RunConversion(services, state, qb::RunPaths{dataDir, exportFile, &*outputs});
    shell.Finish();
    if (outcome == qb::RunOutcome::Written) {
      KeepLossReport(shell, *outputs, state);
      PrintSummary(shell, state.totals, partial);
      for (const std::string& line : qb::LossLinesShown(state.losses, qb::kLossLinesShown))
        shell.PrintMessage("  " + line);
    }
    if (outcome == qb::RunOutcome::Written && opt.verify) {
      const qb::ExportCheck check = qb::CheckExport(exportFile, digests);
      if (!check.Passed()) {
        shell.PrintMessage(qb::ExportCheckText(check));
        return qb::kExitError;
      }
      shell.PrintOutput(qb::ExportCheckText(check));
    }
    return qb::ExitStatusOf(outcome, state.totals);
  } catch (const qb::RunAborted& e) {
    interrupts.TellStop([&] {
      shell.Finish();
      Message(e.what());
    });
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
const std::vector<std::string> kKnownOptions = {
    "-o",        "--output", "--log",   "--codepage", "--verify", "--find", "--list",   "-v",
    "--verbose", "-q",       "--quiet", "-h",         "--help",   "-V",     "--version"};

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
    if (const auto hint = qb::cli::SpacedPathHint(args)) text += "\nqb5to7: " + *hint;
  }
  Message(text);
  Message("see 'qb5to7 --help' for the options.");
  return qb::kExitRefused;
}

// A name with a byte that is not printable ASCII, written with such bytes as \xNN; none for a name
// of printable ASCII only.
std::optional<std::string> NonPrintableName(const std::string& name) {
  std::string shown;
  bool printable = true;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
      continue;
    }
    printable = false;
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    shown += hex;
  }
  if (printable) return std::nullopt;
  return shown;
}

// Reads the command line into opt; an exit status when the program ends here (help, version,
// bad usage).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& opt) {
  CLI::App app{
      "Converts a version-5 data directory into an XML export file for version 7.1 or later."};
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
  app.add_flag("--verify", opt.verify);
  CLI::Option* find = app.add_option("--find", opt.findFolders)->expected(0, 1 << 20);
  app.add_flag("--list", opt.list);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return UsageError(e, std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  }
  if (help) {
    qb::platform::WriteText(stdout, qb::cli::HelpText(qb::platform::kWindowsSystem));
    return 0;
  }
  if (version) {
    std::printf("qb5to7 %s\n", VersionText().c_str());
    return 0;
  }
  opt.find = find->count() > 0;
  // --list only reads: it takes the data directory and the code page of its titles.
  if (opt.list && (opt.find || !opt.output.empty() || !opt.log.empty() || opt.verify)) {
    Message(
        "--list writes nothing and searches nothing: it takes no --find, -o, --log or --verify.");
    return qb::kExitRefused;
  }
  if (opt.quiet && opt.verbose) {
    Message("-q and -v exclude each other.");
    return qb::kExitRefused;
  }
  if (app.count("--output") > 0 && opt.output.empty()) {
    Message("-o names no file: name one, such as -o export.xml");
    return qb::kExitRefused;
  }
  if (const auto bad = NonPrintableName(opt.codepage)) {
    Message("unknown code page: " + *bad + " (a code page's name is printable ASCII)");
    return qb::kExitRefused;
  }
  if (const auto hint = qb::cli::QuotationMarkHint(opt.dataDir)) {
    for (const std::string& line : *hint) Message(line);
    return qb::kExitRefused;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Started from the Explorer, the console is the program's own: its last lines stay until Enter.
  const qb::platform::ConsoleCloseWait closeWait;
  try {
    qb::platform::Utf8Arguments args(argc, argv);
    qb::platform::TuneAllocatorForLargeBlocks();
    qb::platform::RaiseOpenFileLimit();
    qb::platform::IgnoreFileSizeSignal();
    Options opt;
    if (const auto status = ParseCommandLine(args.Count(), args.Values(), opt)) return *status;
    if (opt.list) return qb::cli::ListStore(opt.dataDir, opt.codepage);
    return opt.find ? Find(opt) : Run(opt);
  } catch (const std::exception& e) {
    // What fails outside the run (the arguments, the log's folder, memory) is an error with its
    // message and status too, never an aborted program.
    Message(e.what());
    return qb::kExitError;
  } catch (...) {
    Message("the program ended with an unknown error.");
    return qb::kExitError;
  }
}

// The Windows window driven as a user would, through messages to its controls: what it shows at
// start-up, a whole run on a sample store, Cancel and Escape during a run, the missing export
// folder, the keys, a dropped folder, the about box, What was lost and its dialog, the check
// option, the log box's lines, and where the controls stand at each DPI.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fixtures/recording_shell.h"
#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "platform/fs.h"
#include "run/data_dir_choice.h"
#include "run/run.h"
#include "run/run_messages.h"
#include "run/run_summary.h"
#include "sample_store.h"
#include "win_fakes.h"
#include "winapp/about_box.h"
#include "winapp/loss_report_box.h"
#include "winapp/window_layout.h"
#include "window/window_lines.h"
#include "window/window_texts.h"

using namespace qb;
using namespace qb::winapp;
using namespace qb::winapp::testing;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kHelpLineCount = std::size(window::kHelpParagraphs);
// The help text, then the line that tells where the import log is, and a blank line.
constexpr std::size_t kStartUpLineCount = kHelpLineCount + 2;

// COM on the test's thread, as the program has it on the window's.
class ComApartment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComApartment);

bool OnlySpaces(std::string_view text) { return text.find_first_not_of(' ') == std::string::npos; }

// The log box's lines as its list shows them: the rows of each of the window's lines, found in it
// in order with nothing but spaces around them, make that line; rows that do not are given joined
// by '|', which no line equals.
std::vector<std::string> LogBoxLines(MainWindow& w) {
  const std::vector<std::string> rows = Lines(w.Control(kLogBoxId));
  const window::LogLineStore& store = w.LogLines();
  std::vector<std::string> lines;
  for (std::size_t line = 0; line < store.Count() && store.FirstRowOf(line) < rows.size(); ++line) {
    const std::size_t end =
        line + 1 < store.Count() ? std::min(store.FirstRowOf(line + 1), rows.size()) : rows.size();
    const std::string& text = store.Line(line);
    std::string shown;
    std::size_t at = 0;
    bool same = true;
    for (std::size_t row = store.FirstRowOf(line); row < end; ++row) {
      shown += (shown.empty() ? "" : "|") + rows[row];
      const std::size_t found = text.find(rows[row], at);
      same = same && found != std::string::npos &&
             OnlySpaces(std::string_view(text).substr(at, found - at));
      if (same) at = found + rows[row].size();
    }
    lines.push_back(same && OnlySpaces(std::string_view(text).substr(at)) ? text : shown);
  }
  return lines;
}

// The log box's lines below the help text.
std::vector<std::string> RunLines(MainWindow& w) {
  const std::vector<std::string> lines = LogBoxLines(w);
  if (lines.size() <= kStartUpLineCount) return {};
  return {lines.begin() + static_cast<std::ptrdiff_t>(kStartUpLineCount), lines.end()};
}

bool Enabled(MainWindow& w, ControlId id) { return IsWindowEnabled(w.Control(id)) != 0; }
bool Visible(MainWindow& w, ControlId id) {
  return (GetWindowLongPtrW(w.Control(id), GWL_STYLE) & WS_VISIBLE) != 0;
}
// The DPI this run of the tests is meant to see (QB_EXPECT_DPI), else none.
int ExpectedDpi() {
  const char* dpi = std::getenv("QB_EXPECT_DPI");
  return dpi != nullptr ? std::atoi(dpi) : 0;
}

// A control's rectangle in its parent's client area.
RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Whether the control's text, wrapped at its words where the style wraps, fits its client area
// in the control's font.
bool TextFits(HWND control, bool wraps) {
  std::wstring text = WideText(control);
  if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) == 0 || !wraps) {
    std::erase(text, L'&');  // an accelerator's mark is not drawn
  }
  RECT client;
  GetClientRect(control, &client);
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT need{0, 0, client.right, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
            DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return need.right <= client.right && need.bottom <= client.bottom;
}

// The height of a line of the control's font.
int LineHeightOf(HWND control) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

int Position(MainWindow& w) {
  return static_cast<int>(SendMessageW(w.Control(kProgressBarId), PBM_GETPOS, 0, 0));
}

// A home with the sample store, typed into the import path box, and the export file chosen
// through the save dialog (the export path box only shows it).
struct RunSetup {
  TestHome t;
  std::string store = t.home / "store\\";
  std::string exportFile = t.Documents() + "\\Export.XML";

  RunSetup() {
    gui::testing::WriteSampleStore(store);
    t.dialogs.answerSave = [this] { return std::optional<std::string>(exportFile); };
  }
  void Choose(MainWindow& w) {
    Type(w.Control(kDataDirBoxId), store);
    Click(w.Control(kBrowseExportId));
  }
};

TEST(WinWindowStartUp, ShowsTheDefaultsAndTheFirstStates) {
  TestHome t;
  MainWindow w(t.services);
  w.Show(SW_SHOWNOACTIVATE);
  EXPECT_EQ(Text(w.Handle()), window::kWindowCaption);
  const std::pair<ControlId, const char*> texts[] = {
      {kDataDirLabelId, window::kDataDirLabel},
      {kExportLabelId, window::kExportFileLabel},
      {kLogLabelId, window::kLogLabel},
      {kBrowseDataDirId, window::kBrowseDataDirText},
      {kFindStoresId, window::kFindStoresText},
      {kStoreNoteId, ""},  // no data directory yet: nothing to count
      {kBrowseExportId, window::kBrowseExportText},
      {kGoId, window::kGoText},
      {kCancelId, window::kCancelText},
      {kDoneId, window::kDoneText},
      {kOpenExportDirId, window::kOpenExportDirText},
      {kAboutId, window::kAboutText},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(Text(w.Control(id)), text) << id;

  std::vector<std::string> startUp(std::begin(window::kHelpParagraphs),
                                   std::end(window::kHelpParagraphs));
  startUp.push_back(window::ImportLogPlaceLine(t.home / "importlog.txt", true));
  startUp.push_back("");
  EXPECT_EQ(LogBoxLines(w), startUp);
  // The long help paragraphs wrapped at the box's width: rows of the list's own measure that fit.
  const HWND box = w.Control(kLogBoxId);
  const window::LogLineStore& log = w.LogLines();
  EXPECT_GT(log.FirstRowOf(1), 1u);
  EXPECT_GT(log.RowCount(), kStartUpLineCount);
  const std::vector<std::string> rows = Lines(box);
  RECT label{LVIR_LABEL, 0, 0, 0};
  SendMessageW(box, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
  for (const std::string& row : rows) {
    const std::wstring wide = platform::Widen(row);
    EXPECT_LE(SendMessageW(box, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())),
              label.right - label.left)
        << row;
  }
  std::string help;
  for (std::size_t row = 0; row < log.FirstRowOf(1); ++row)
    help += (row == 0 ? "" : " ") + rows[row];
  EXPECT_EQ(help, window::kHelpParagraphs[0]);
  EXPECT_EQ(Text(w.Control(kDataDirBoxId)), "");
  EXPECT_EQ(Text(w.Control(kExportBoxId)), w.Model().ExportFile());
  EXPECT_NE(Text(w.Control(kExportBoxId)).find("Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML"),
            std::string::npos);
  EXPECT_EQ(Position(w), 0);
  EXPECT_TRUE(Enabled(w, kGoId));
  EXPECT_TRUE(Enabled(w, kFindStoresId));
  EXPECT_TRUE(Enabled(w, kCancelId));
  EXPECT_FALSE(Enabled(w, kDoneId));
  EXPECT_FALSE(Visible(w, kOpenExportDirId));
  EXPECT_TRUE(Visible(w, kGoId));
  // Shown, read-only: the export path box; typed into: the import path box.
  EXPECT_NE(GetWindowLongPtrW(w.Control(kExportBoxId), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(GetWindowLongPtrW(w.Control(kDataDirBoxId), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(GetWindowLongPtrW(w.Control(kLogBoxId), GWL_STYLE) & WS_TABSTOP,
            0);  // Tab passes it by
  EXPECT_TRUE(t.dialogs.warnings.empty() && t.dialogs.errors.empty() && t.dialogs.messages.empty());
}

TEST(WinWindowRun, AWholeRunFillsTheLogAndEndsWithDoneAndTheFolderButton) {
  RunSetup s;
  MainWindow w(s.t.services);
  w.Show(SW_SHOWNOACTIVATE);
  s.Choose(w);
  EXPECT_EQ(w.Model().DataDirectory(), s.store);
  EXPECT_EQ(Text(w.Control(kExportBoxId)), s.exportFile);

  PostedActions during;
  bool goEnabled = true, running = false;
  during.PostWhen([&w] { return w.Model().RunInProgress(); },
                  [&] {
                    goEnabled = Enabled(w, kGoId);
                    running = w.Model().RunInProgress();
                  });
  ClickGo(w);

  EXPECT_EQ(during.Done(), 1);  // the window handled its messages while the store was read
  EXPECT_FALSE(goEnabled);
  EXPECT_TRUE(running);
  EXPECT_FALSE(w.Model().RunInProgress());
  EXPECT_TRUE(Enabled(w, kGoId));
  EXPECT_TRUE(Enabled(w, kDoneId));
  EXPECT_TRUE(Visible(w, kOpenExportDirId));
  EXPECT_EQ(Position(w), 100);  // full until the next run

  const std::string xml = fixtures::ReadAll(s.exportFile);
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
  const std::vector<std::string> lines = RunLines(w);
  ASSERT_GT(lines.size(), 6u);
  // The save's lines, then the closing summary as the last line.
  const std::vector<std::string> last(lines.end() - 4, lines.end() - 1);
  EXPECT_EQ(last, (std::vector<std::string>{"Writing output file", "0 XML Nodes Remaining",
                                            "Operation Completed"}));
  EXPECT_EQ(lines.back(), "Exported 6 clips in 3 collections to \"" + s.exportFile + "\".");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Saving COLL [Recipes] to XML"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "End of Import at 3/3/2007 14:05:00"), 1);
  EXPECT_TRUE(s.t.dialogs.warnings.empty());
  EXPECT_TRUE(s.t.dialogs.errors.empty());
  ASSERT_EQ(s.t.kept.size(), 1u);
  EXPECT_EQ(s.t.kept[0].dataDirectory, s.store);

  Click(w.Control(kOpenExportDirId));
  EXPECT_EQ(s.t.dialogs.openedFolders,
            std::vector<std::string>{platform::FolderOf(s.exportFile) + platform::kPathSeparator});
  EXPECT_EQ(s.t.dialogs.selectedFiles,
            std::vector<std::string>{s.exportFile});  // the Explorer's select
  s.t.dialogs.folderOpens = false;
  Click(w.Control(kOpenExportDirId));
  ASSERT_EQ(s.t.dialogs.warnings.size(), 1u);
  EXPECT_EQ(s.t.dialogs.warnings[0].rfind(window::kCannotOpenFolder, 0), 0u);

  // A second run writes its lines below the first's.
  ClickGo(w);
  const std::vector<std::string> again = RunLines(w);
  EXPECT_EQ(std::count(again.begin(), again.end(), "Writing output file"), 2);
  ASSERT_GE(again.size(), 2u);
  EXPECT_EQ(again[again.size() - 2], "Operation Completed");
  EXPECT_EQ(again.back().rfind("Exported 6 clips in 3 collections to ", 0), 0u) << again.back();
  EXPECT_EQ(fixtures::ReadAll(s.exportFile).size(), xml.size());
}

// What the log box is told: each new count of its rows (with the count it had and how), and each
// row it is asked to paint again (with the count it had).
class LogBoxRecorder {
 public:
  struct CountSet {
    LRESULT before;
    WPARAM count;
    LPARAM flags;
  };
  struct Redraw {
    LRESULT before;
    WPARAM from;
    LPARAM to;
  };

  explicit LogBoxRecorder(HWND box) : box_(box) {
    SetWindowSubclass(box, &Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~LogBoxRecorder() { RemoveWindowSubclass(box_, &Procedure, 1); }
  LogBoxRecorder(const LogBoxRecorder&) = delete;
  LogBoxRecorder& operator=(const LogBoxRecorder&) = delete;

  std::vector<CountSet> counts;
  std::vector<Redraw> redraws;

 private:
  static LRESULT CALLBACK Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
    auto* self = reinterpret_cast<LogBoxRecorder*>(data);
    if (message == LVM_SETITEMCOUNT || message == LVM_REDRAWITEMS) {
      const LRESULT before = DefSubclassProc(box, LVM_GETITEMCOUNT, 0, 0);
      if (message == LVM_SETITEMCOUNT) {
        self->counts.push_back({before, wParam, lParam});
      } else {
        self->redraws.push_back({before, wParam, lParam});
      }
    }
    return DefSubclassProc(box, message, wParam, lParam);
  }

  HWND box_;
};

// The positions the progress bar is told, in order.
class BarRecorder {
 public:
  explicit BarRecorder(HWND bar) : bar_(bar) {
    SetWindowSubclass(bar, &Procedure, 2, reinterpret_cast<DWORD_PTR>(this));
  }
  ~BarRecorder() { RemoveWindowSubclass(bar_, &Procedure, 2); }
  BarRecorder(const BarRecorder&) = delete;
  BarRecorder& operator=(const BarRecorder&) = delete;

  std::vector<int> positions;

 private:
  static LRESULT CALLBACK Procedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
    if (message == PBM_SETPOS)
      reinterpret_cast<BarRecorder*>(data)->positions.push_back(static_cast<int>(wParam));
    return DefSubclassProc(bar, message, wParam, lParam);
  }

  HWND bar_;
};

// The values without those that repeat the one before.
std::vector<int> Changes(std::vector<int> values) {
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The run's lines reach the log box once each, added at its end (the save's line replacing only
// the box's last row), never by telling it all its rows anew, whether they come one pass of the
// messages at a time (a clock that lets every event through) or gathered (the steady clock); the
// box ends with the run's lines as the run told them, the summary below, in view. The bar is told
// of the run's positions with the lines: each one when every event is let through, fewer when
// they are gathered, from 0 to full.
TEST(WinWindowRun, TheLogBoxGetsEachLineOnceAtItsEndAndShowsTheLast) {
  // The lines and positions of the same run as the run tells them.
  RunSetup reference;
  fixtures::RecordingShell told;
  RunServices services{told,
                       reference.t.clock,
                       reference.t.guids,
                       reference.t.codePage,
                       reference.t.formats,
                       "OFFICE",
                       1};
  RunState state;
  ASSERT_EQ(
      RunConversion(services, state, {ChosenDataDirectory(reference.store), reference.exportFile}),
      RunOutcome::Written);
  ASSERT_GT(told.replacements, 0);  // the save's line replaced

  for (const bool everyEvent : {true, false}) {
    RunSetup s;
    std::chrono::milliseconds now{0};
    if (everyEvent) s.t.services.model.now = [&now] { return now += 1s; };
    MainWindow w(s.t.services);
    w.Show(SW_SHOWNOACTIVATE);
    s.Choose(w);
    const HWND box = w.Control(kLogBoxId);
    LogBoxRecorder recorder(box);
    BarRecorder bar(w.Control(kProgressBarId));
    ClickGo(w);
    ASSERT_EQ(w.Model().LastOutcome(), RunOutcome::Written) << everyEvent;
    // The bar starts from 0 and ends full.
    ASSERT_FALSE(bar.positions.empty()) << everyEvent;
    EXPECT_EQ(bar.positions.front(), 0) << everyEvent;
    EXPECT_EQ(bar.positions.back(), 100) << everyEvent;
    std::vector<int> runPositions{0};
    runPositions.insert(runPositions.end(), told.positions.begin(), told.positions.end());
    runPositions = Changes(runPositions);

    std::vector<std::string> expected = told.lines;
    expected.push_back(SummaryText(w.Model().State().totals));
    EXPECT_EQ(RunLines(w), expected) << everyEvent;
    EXPECT_EQ(w.LogLines().RowCount(), Lines(box).size()) << everyEvent;
    ASSERT_FALSE(recorder.counts.empty());
    for (const LogBoxRecorder::CountSet& c : recorder.counts) {
      EXPECT_GE(static_cast<LRESULT>(c.count), c.before) << everyEvent;
      EXPECT_EQ(c.flags, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL) << everyEvent;
    }
    for (const LogBoxRecorder::Redraw& r : recorder.redraws) {
      // The replaced line's rows, down to the last.
      EXPECT_LE(static_cast<LPARAM>(r.from), r.to) << everyEvent;
      EXPECT_EQ(r.to, static_cast<LPARAM>(r.before - 1)) << everyEvent;
    }
    const std::size_t changes = recorder.counts.size() + recorder.redraws.size();
    if (everyEvent) {
      // One pass of the messages per event: the list told of each line, the save's line redrawn,
      // the bar of each new position.
      EXPECT_GE(changes, expected.size());
      EXPECT_FALSE(recorder.redraws.empty());
      EXPECT_EQ(Changes(bar.positions), runPositions);
    } else {
      // Gathered: far fewer times than lines, and the bar fewer times than the run moved it.
      EXPECT_LT(changes, expected.size() / 2);
      EXPECT_LT(bar.positions.size(), runPositions.size())
          << ::testing::PrintToString(runPositions);
    }
    EXPECT_TRUE(LastLineInView(box)) << everyEvent;
    EXPECT_GT(SendMessageW(box, LVM_GETTOPINDEX, 0, 0), 0) << everyEvent;  // scrolled to it
  }
}

// The log box is a list of its lines that may not be edited, on the white of a text box, in the
// window's font; Ctrl+A selects every line and Ctrl+C copies the selected ones, joined by CR LF,
// while the window's own keys still reach it.
TEST(WinWindowLog, CtrlAAndCtrlCCopyTheSelectedLines) {
  TestHome t;
  MainWindow w(t.services);
  w.Show(SW_SHOWNORMAL);
  SetForegroundWindow(w.Handle());
  const HWND box = w.Control(kLogBoxId);
  const auto style = GetWindowLongPtrW(box, GWL_STYLE);
  EXPECT_NE(style & LVS_OWNERDATA, 0);
  EXPECT_EQ(style & (LVS_EDITLABELS | LVS_SINGLESEL), 0);
  EXPECT_EQ(SendMessageW(box, LVM_GETBKCOLOR, 0, 0),
            static_cast<LRESULT>(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(SendMessageW(box, WM_GETFONT, 0, 0),
            SendMessageW(w.Control(kLogLabelId), WM_GETFONT, 0, 0));
  RECT client;
  GetClientRect(box, &client);
  EXPECT_LE(SendMessageW(box, LVM_GETCOLUMNWIDTH, 0, 0), client.right);  // no sideways scrolling

  // The rows the list shows and the lines they are rows of; the first help paragraph is
  // several rows.
  const std::vector<std::string> rows = Lines(box);
  const std::vector<std::string> lines = LogBoxLines(w);
  ASSERT_GT(lines.size(), 2u);
  ASSERT_EQ(w.LogLines().LineOfRow(1), 0u);
  const auto clipboard = [&w] { return ClipboardText(w.Handle()); };
  const auto select = [box](int row, bool on) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = on ? LVIS_SELECTED : 0;
    SendMessageW(box, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  };
  SetFocus(box);
  ASSERT_EQ(GetFocus(), box);
  PressKey('A', false, true);
  PressKey('C', false, true);
  PumpPendingMessages(w);
  EXPECT_EQ(SendMessageW(box, LVM_GETSELECTEDCOUNT, 0, 0), static_cast<LRESULT>(rows.size()));
  std::string all = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) all += "\r\n" + lines[i];
  EXPECT_EQ(clipboard(), all);  // each line once, however many rows it has

  // Two rows of one line: that line once.
  select(-1, false);
  select(0, true);
  select(1, true);
  PressKey('C', false, true);
  PumpPendingMessages(w);
  EXPECT_EQ(clipboard(), lines.front());

  // Two rows apart: the two lines alone.
  select(-1, false);
  select(1, true);
  select(static_cast<int>(rows.size()) - 2, true);
  PressKey('C', false, true);
  PumpPendingMessages(w);
  EXPECT_EQ(clipboard(), lines.front() + "\r\n" + lines[w.LogLines().LineOfRow(rows.size() - 2)]);
  EXPECT_EQ(Lines(box), rows);  // copying changed nothing

  // A bare letter neither copies nor types; Escape from the list still ends the window.
  PressKeys("ca");
  PumpPendingMessages(w);
  EXPECT_EQ(Lines(box), rows);
  EXPECT_TRUE(w.IsOpen());
  PressKey(VK_ESCAPE);
  PumpPendingMessages(w);
  EXPECT_FALSE(w.IsOpen());
}

TEST(WinWindowRun, CancelDuringTheRunAsksThenClosesTheWindowWithoutAnExport) {
  RunSetup s;
  MainWindow w(s.t.services);
  w.Show(SW_SHOWNOACTIVATE);
  s.Choose(w);
  s.t.dialogs.answerQuestion = [](const std::string&) { return true; };
  const HWND handle = w.Handle();
  PostedActions during;
  during.PostWhen([&w] { return w.Model().RunInProgress(); }, [&] { Click(w.Control(kCancelId)); });
  ClickGo(w);

  EXPECT_EQ(s.t.dialogs.questions, std::vector<std::string>{window::kStopRunQuestion});
  EXPECT_TRUE(w.Model().State().cancelled);
  EXPECT_EQ(w.Model().LastOutcome(), RunOutcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(s.exportFile));
  EXPECT_FALSE(IsWindow(handle));  // closed once the run had returned
  EXPECT_FALSE(w.IsOpen());
  EXPECT_TRUE(s.t.kept.empty());
}

// Escape pressed on the keyboard while the run handles its messages asks, whichever control has
// the focus (Go loses it while disabled), also when the run was started by Enter in the import
// path box; No lets the run go on and write its file.
TEST(WinWindowRun, EscapeDuringTheRunAsksFromEveryControlAndNoLetsTheRunWriteItsFile) {
  const ControlId focused[] = {kDataDirBoxId, kBrowseDataDirId, kExportBoxId, kBrowseExportId,
                               kGoId,         kCancelId,        kLogBoxId,    kAboutId};
  for (const ControlId id : focused) {
    for (const bool byEnter : {false, true}) {
      if (byEnter && id != kDataDirBoxId) continue;
      RunSetup s;
      MainWindow w(s.t.services);
      w.Show(SW_SHOWNORMAL);
      SetForegroundWindow(w.Handle());
      s.Choose(w);
      SetFocus(w.Control(id));
      ASSERT_EQ(GetFocus(), w.Control(id)) << id;
      if (byEnter) {
        PressKey(VK_RETURN);
      } else {
        // Go's click as its window gets it, leaving the focus where it is.
        PostMessageW(w.Handle(), WM_COMMAND, MAKEWPARAM(kGoId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(w.Control(kGoId)));
      }
      // Escape pressed once the run is under way, read by the run's own message loop.
      PostedActions during;
      during.PostWhen([&w] { return w.Model().RunInProgress(); }, [] { PressKey(VK_ESCAPE); });
      PumpPendingMessages(w);
      WaitForGo(w);

      EXPECT_EQ(s.t.dialogs.questions, std::vector<std::string>{window::kStopRunQuestion})
          << id << " " << byEnter;
      EXPECT_FALSE(w.Model().State().cancelled) << id;
      EXPECT_EQ(w.Model().LastOutcome(), RunOutcome::Written) << id << " " << byEnter;
      EXPECT_TRUE(std::filesystem::exists(s.exportFile)) << id;
      EXPECT_TRUE(IsWindowVisible(w.Handle())) << id;
    }
  }
}

TEST(WinWindowRun, AMissingExportFolderIsAWarningAndNothingElse) {
  RunSetup s;
  s.exportFile = s.t.home / "gone\\Export.XML";
  MainWindow w(s.t.services);
  s.Choose(w);
  ClickGo(w);

  EXPECT_EQ(s.t.dialogs.warnings,
            std::vector<std::string>{ExportFolderMissingMessage(s.exportFile)});
  EXPECT_TRUE(RunLines(w).empty());
  EXPECT_FALSE(Enabled(w, kDoneId));
  EXPECT_FALSE(Visible(w, kOpenExportDirId));
  EXPECT_TRUE(Enabled(w, kGoId));
  EXPECT_EQ(w.Model().LastOutcome(), RunOutcome::ExportFolderMissing);
  EXPECT_FALSE(std::filesystem::exists(s.t.home / "gone"));
}

// Enter presses the focused button, else Go; Escape presses Cancel.
TEST(WinWindowKeys, EnterAndEscape) {
  struct KeyCase {
    ControlId focus;
    WPARAM key;
    bool goPressed;  // else Cancel: the window closes
  };
  const KeyCase cases[] = {
      {kDataDirBoxId, VK_RETURN, true},
      {kGoId, VK_RETURN, true},
      {kCancelId, VK_RETURN, false},
      {kDataDirBoxId, VK_ESCAPE, false},
  };
  for (const KeyCase& c : cases) {
    TestHome t;
    MainWindow w(t.services);
    w.Show(SW_SHOWNORMAL);
    SetForegroundWindow(w.Handle());
    SetFocus(w.Control(c.focus));
    MSG key{w.Control(c.focus), WM_KEYDOWN, c.key, 0, 0, {}};
    EXPECT_TRUE(w.HandleKey(key));
    WaitForGo(w);
    // Go without a data directory: the run's warning; Cancel: the window closed.
    EXPECT_EQ(t.dialogs.warnings.size(), c.goPressed ? 1u : 0u) << c.focus << " " << c.key;
    EXPECT_EQ(w.IsOpen(), c.goPressed) << c.focus << " " << c.key;
  }
}

// The window opens with the focus in the import path box: letters typed there go into the path
// and press no button (c would close the window, g start a run, a open the about box, b the
// picker). A bare letter on a button presses nothing either; Alt and the letter does.
TEST(WinWindowKeys, BareLettersTypeIntoTheImportPathAndPressNoButton) {
  TestHome t;
  MainWindow w(t.services);
  w.Show(SW_SHOWNORMAL);
  SetForegroundWindow(w.Handle());
  EXPECT_EQ(GetFocus(), w.Control(kDataDirBoxId));
  PressKeys("cgab");
  PumpPendingMessages(w);
  EXPECT_EQ(Text(w.Control(kDataDirBoxId)), "cgab");
  EXPECT_EQ(w.Model().DataDirectory(), "cgab");
  EXPECT_TRUE(w.IsOpen());
  EXPECT_TRUE(t.dialogs.abouts.empty());
  EXPECT_TRUE(t.dialogs.folderStarts.empty());
  EXPECT_TRUE(t.dialogs.warnings.empty());  // Go without a data directory would warn
  EXPECT_TRUE(RunLines(w).empty());

  SetFocus(w.Control(kGoId));
  PressKeys("ca");
  PumpPendingMessages(w);
  EXPECT_TRUE(w.IsOpen());
  EXPECT_TRUE(t.dialogs.abouts.empty());
  PressKey('A', true);
  PumpPendingMessages(w);
  EXPECT_EQ(t.dialogs.abouts.size(), 1u);

  // Back from another window, the focus is where it was.
  SetFocus(w.Control(kDataDirBoxId));
  const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(other);
  SetActiveWindow(other);
  DestroyWindow(other);
  SetForegroundWindow(w.Handle());
  SetActiveWindow(w.Handle());
  EXPECT_EQ(GetFocus(), w.Control(kDataDirBoxId));
}

TEST(WinWindowInputs, ADroppedFolderAndThePickersAnswersReachTheBoxes) {
  TestHome t;
  const std::string folder = t.home / "dropped";
  platform::MakeDirectories(folder);
  fixtures::WriteFileText(t.home / "a file.txt", "x");
  MainWindow w(t.services);
  SendMessageW(w.Handle(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({t.home / "a file.txt", folder})), 0);
  EXPECT_EQ(Text(w.Control(kDataDirBoxId)), folder + platform::kPathSeparator);
  EXPECT_EQ(w.Model().DataDirectory(), folder + platform::kPathSeparator);

  t.dialogs.answerFolder = [] { return std::optional<std::string>("C:\\Quillbox Data"); };
  Click(w.Control(kBrowseDataDirId));
  EXPECT_EQ(t.dialogs.folderStarts, std::vector<std::string>{folder + platform::kPathSeparator});
  EXPECT_EQ(Text(w.Control(kDataDirBoxId)), "C:\\Quillbox Data\\");

  const std::string before = Text(w.Control(kExportBoxId));
  Click(w.Control(kBrowseExportId));  // cancelled: the name stays
  ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.saveRequests[0].fileName, before);
  EXPECT_EQ(Text(w.Control(kExportBoxId)), before);

  // A path typed in quotes, as a copied one often is, is taken without them.
  Type(w.Control(kDataDirBoxId), "\"C:\\Typed\\\"");
  EXPECT_EQ(w.Model().DataDirectory(), "C:\\Typed\\");
  EXPECT_EQ(Text(w.Control(kDataDirBoxId)), "C:\\Typed\\");
}

TEST(WinWindowAbout, TheButtonOpensTheBoxWithTheVersionAndItsLink) {
  TestHome t;
  MainWindow w(t.services);
  Click(w.Control(kAboutId));
  ASSERT_EQ(t.dialogs.abouts.size(), 1u);
  EXPECT_EQ(t.dialogs.abouts[0], (platform::FileVersion{1, 0, 2, 4}));

  std::string version, product, caption, copyright, memo;
  std::vector<std::string> urls;
  AboutBoxSettings settings;
  settings.version = platform::FileVersion{1, 0, 2, 4};
  settings.openUrl = [&urls](const std::string& address) { urls.push_back(address); };
  settings.onShown = [&](HWND box) {
    version = Text(GetDlgItem(box, kAboutVersionId));
    product = Text(GetDlgItem(box, kAboutProductId));
    copyright = Text(GetDlgItem(box, kAboutCopyrightId));
    memo = Text(GetDlgItem(box, kAboutMemoId));
    caption = Text(box);
    const HWND link = GetDlgItem(box, kAboutLinkId);
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(kAboutLinkId, STN_CLICKED),
                 reinterpret_cast<LPARAM>(link));
    Click(GetDlgItem(box, IDOK));
  };
  ShowAboutBox(w.Handle(), settings);
  EXPECT_EQ(version, "Version 1.0.2.4");
  EXPECT_EQ(product, "Quillbox 5 -> 7 Import Utility");
  EXPECT_EQ(copyright, "\u00A9 2026 The qb5to7 developers. MIT License.");
  EXPECT_EQ(memo, window::kAboutMemo);
  EXPECT_EQ(caption, window::kAboutCaption);
  EXPECT_EQ(urls, std::vector<std::string>{window::kMakerAddress});
}

// At the screen's DPI, each text of the about box whole inside its panel, the box around them.
TEST(WinWindowAbout, EveryTextIsWholeAtTheScreensDpi) {
  TestHome t;
  MainWindow w(t.services);
  if (ExpectedDpi() != 0) {
    ASSERT_EQ(w.Dpi(), ExpectedDpi());
  }
  AboutBoxSettings settings;
  settings.version = platform::FileVersion{1, 0, 0, 1};
  int checked = 0;
  settings.onShown = [&](HWND box) {
    RECT client;
    GetClientRect(box, &client);
    RECT okPlace = PlaceOf(GetDlgItem(box, IDOK));
    EXPECT_LE(okPlace.bottom, client.bottom);
    for (const int id : {kAboutProductId, kAboutVersionId, kAboutCopyrightId, kAboutLinkId}) {
      const HWND label = GetDlgItem(box, id);
      EXPECT_TRUE(TextFits(label, true)) << Text(label);
      EXPECT_LE(PlaceOf(label).bottom, okPlace.top) << Text(label);
      ++checked;
    }
    const HWND memo = GetDlgItem(box, kAboutMemoId);
    RECT lines;
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&lines));
    const auto count = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    EXPECT_GE(count, 2);
    EXPECT_LE(count * LineHeightOf(memo), lines.bottom - lines.top) << count << " lines";
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_LE(PlaceOf(memo).bottom, PlaceOf(GetDlgItem(box, kAboutLinkId)).top);
    ++checked;
    Click(GetDlgItem(box, IDOK));
  };
  ShowAboutBox(w.Handle(), settings);
  EXPECT_EQ(checked, 5);
}

TEST(WinWindowLayout, TheDesignPlacesAtEachDpi) {
  struct LayoutCase {
    int dpi;
    window::Rect logBox, go, about, progressBar;
  };
  // The client area of the design (676 by 373 inside the frame at 96 DPI), scaled.
  const LayoutCase cases[] = {
      {96, {6, 104, 659, 178}, {8, 340, 81, 25}, {593, 340, 75, 25}, {0, 315, 676, 17}},
      {192, {12, 208, 1318, 356}, {16, 680, 162, 50}, {1186, 680, 150, 50}, {0, 630, 1352, 34}},
  };
  for (const LayoutCase& c : cases) {
    const ControlRects r = LayOut(Scaled(676, c.dpi), Scaled(373, c.dpi), c.dpi);
    EXPECT_EQ(r.logBox, c.logBox) << c.dpi;
    EXPECT_EQ(r.go, c.go) << c.dpi;
    EXPECT_EQ(r.about, c.about) << c.dpi;
    EXPECT_EQ(r.progressBar, c.progressBar) << c.dpi;
    EXPECT_EQ(r.dataDirBox.x + r.dataDirBox.width + Scaled(4, c.dpi), r.browseDataDir.x) << c.dpi;
    // Under the log box a row as high as a button, 4 above the bar: the check option from x 8,
    // What was lost under the log box's right edge.
    const int rowTop = r.logBox.y + r.logBox.height + Scaled(4, c.dpi);
    EXPECT_EQ(r.whatWasLost, (window::Rect{Scaled(676 - 11 - 113, c.dpi), rowTop,
                                           Scaled(113, c.dpi), Scaled(25, c.dpi)}))
        << c.dpi;
    EXPECT_EQ(rowTop + Scaled(25 + 4, c.dpi), r.progressBar.y) << c.dpi;
    EXPECT_EQ(r.checkExport.x, Scaled(8, c.dpi)) << c.dpi;
    EXPECT_EQ(r.checkExport.y, rowTop) << c.dpi;
    EXPECT_LE(r.checkExport.x + r.checkExport.width, r.whatWasLost.x) << c.dpi;
  }
  // Larger: the log box takes the room; the buttons keep their size at the bottom.
  const ControlRects big = LayOut(1000, 700, 96);
  EXPECT_EQ(big.logBox, (window::Rect{6, 104, 983, 505}));
  EXPECT_EQ(big.whatWasLost, (window::Rect{876, 613, 113, 25}));
  EXPECT_EQ(big.go, (window::Rect{8, 667, 81, 25}));
  EXPECT_EQ(big.about, (window::Rect{917, 667, 75, 25}));
  EXPECT_EQ(LeastClientSize(192), (window::Size{1048, 470}));
  // A label wider than its column: the boxes start after it, and end where they did.
  const ControlRects wide = LayOut(676, 373, 96, 75);
  // The import path's box makes room for Find beside its Browse; the line under it spans both.
  EXPECT_EQ(wide.dataDirBox, (window::Rect{87, 8, 420, 33}));
  EXPECT_EQ(wide.browseDataDir, (window::Rect{511, 10, 74, 31}));
  EXPECT_EQ(wide.findStores, (window::Rect{589, 10, 74, 31}));
  EXPECT_EQ(wide.storeNote, (window::Rect{87, 41, 576, 15}));
  EXPECT_EQ(wide.exportBox, (window::Rect{87, 56, 498, 33}));
  EXPECT_EQ(wide.dataDirLabel.width, 75);
}

// At the screen's DPI (96 here; 144 and 192 in this program's runs of its own Wine folders): the
// path boxes show a long path from its start, with the line in the middle of their height, the
// log box the help text from its first line, and every label and button its whole text.
TEST(WinWindowLayout, TextsAreWholeAndPathsShowTheirStart) {
  TestHome t;
  std::string longPath = "C:\\Users";
  while (longPath.size() < 400) longPath += "\\A long folder name";
  t.dialogs.answerFolder = [&longPath] { return std::optional<std::string>(longPath); };
  t.dialogs.answerSave = [&longPath] { return std::optional<std::string>(longPath + ".XML"); };
  MainWindow w(t.services);
  w.Show(SW_SHOWNOACTIVATE);
  if (ExpectedDpi() != 0) {
    ASSERT_EQ(w.Dpi(), ExpectedDpi());
  }
  EXPECT_EQ(SendMessageW(w.Control(kLogBoxId), LVM_GETTOPINDEX, 0, 0), 0);
  Click(w.Control(kBrowseDataDirId));
  Click(w.Control(kBrowseExportId));
  for (const ControlId id : {kDataDirBoxId, kExportBoxId}) {
    const HWND box = w.Control(id);
    EXPECT_GT(Text(box).size(), 400u);
    // A one-line box's first visible line is its first visible character.
    EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << id;
    RECT outer, inner;
    GetWindowRect(box, &outer);
    GetClientRect(box, &inner);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&inner), 2);
    const long above = inner.top - outer.top;
    const long below = outer.bottom - inner.bottom;
    EXPECT_LE(std::abs(above - below), 1) << id << ": " << above << " above, " << below << " below";
    EXPECT_GE(inner.bottom - inner.top, LineHeightOf(box)) << id;
    EXPECT_LE(inner.bottom - inner.top, LineHeightOf(box) + 3) << id;
  }
  for (const ControlId id : {kDataDirLabelId, kExportLabelId, kLogLabelId, kBrowseDataDirId,
                             kFindStoresId, kBrowseExportId, kGoId, kCancelId, kDoneId,
                             kOpenExportDirId, kAboutId, kCheckExportId, kWhatWasLostId}) {
    EXPECT_TRUE(TextFits(w.Control(id), false)) << id << " at " << w.Dpi() << " DPI";
  }
}

TEST(WinWindowLayout, TheWindowPutsItsControlsWhereTheLayoutSays) {
  TestHome t;
  MainWindow w(t.services);
  w.Show(SW_SHOWNOACTIVATE);
  RECT client;
  GetClientRect(w.Handle(), &client);
  const ControlRects r = LayOut(client.right, client.bottom, w.Dpi(), w.LabelWidth());
  const std::pair<ControlId, window::Rect> placed[] = {
      {kDataDirBoxId, r.dataDirBox},   {kFindStoresId, r.findStores},
      {kStoreNoteId, r.storeNote},     {kLogBoxId, r.logBox},
      {kProgressBarId, r.progressBar}, {kCheckExportId, r.checkExport},
      {kWhatWasLostId, r.whatWasLost}, {kAboutId, r.about}};
  for (const auto& [id, expected] : placed) {
    RECT box;
    GetWindowRect(w.Control(id), &box);
    MapWindowPoints(nullptr, w.Handle(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ((window::Rect{box.left, box.top, box.right - box.left, box.bottom - box.top}),
              expected)
        << id;
  }
  MINMAXINFO limits{};
  SendMessageW(w.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  const window::Size least = LeastClientSize(w.Dpi());
  RECT outer;
  GetWindowRect(w.Handle(), &outer);
  EXPECT_GE(limits.ptMinTrackSize.x, least.width);
  EXPECT_LE(limits.ptMinTrackSize.x, outer.right - outer.left);
}

// lost-clips.txt beside the import log of TestHome, by the system's separator.
std::string ReportPath(const TestHome& t) {
  std::string folder = t.home.Dir();
  folder.back() = platform::kPathSeparator;
  return folder + "lost-clips.txt";
}

// A collection whose first clip loses an item (its image file is missing) and whose second is
// lost whole, beside the sample store's.
void AddLossyCollection(const std::string& store) {
  fixtures::CollSpec lossy;
  lossy.title = "Lossy";
  fixtures::ItemSpec missingImage;
  missingImage.storageType = 1;
  lossy.clips = {fixtures::MakeClip(1, "Kept", {fixtures::TextItem("kept"), missingImage}, 0),
                 fixtures::MakeClip(2, "Gone", {missingImage}, 0)};
  fixtures::WriteCollection(store + "Lossy\\", lossy);
}

TEST(WinWindowLosses, ARunThatLostKeepsTheReportAndWhatWasLostShowsIt) {
  RunSetup s;
  AddLossyCollection(s.store);
  const std::string report = ReportPath(s.t);
  MainWindow w(s.t.services);
  w.Show(SW_SHOWNOACTIVATE);
  EXPECT_FALSE(Visible(w, kWhatWasLostId));
  EXPECT_EQ(Text(w.Control(kWhatWasLostId)), window::kWhatWasLostText);
  s.Choose(w);
  ClickGo(w);
  ASSERT_EQ(w.Model().LastOutcome(), RunOutcome::Written);
  const std::string written = fixtures::ReadAll(report);
  EXPECT_EQ(written.rfind("What was lost, 2 entries", 0), 0u) << written;
  EXPECT_NE(written.find("clip \"Gone\""), std::string::npos) << written;
  const std::vector<std::string> lines = RunLines(w);
  ASSERT_FALSE(lines.empty());
  const std::string named = "\"" + report + "\" names each loss.";
  EXPECT_EQ(lines.back().substr(lines.back().size() - std::min(lines.back().size(), named.size())),
            named);
  EXPECT_TRUE(Visible(w, kWhatWasLostId));
  EXPECT_TRUE(Enabled(w, kWhatWasLostId));

  // The button opens the dialog with the whole report; its Open Folder opens the folder of the
  // report and the log, the report selected, and says so over the dialog when nothing opens it.
  s.t.dialogs.inLossReport = [&s](const LossReportBoxSettings& settings) {
    settings.openFolder(nullptr);
    s.t.dialogs.folderOpens = false;
    settings.openFolder(nullptr);
  };
  Click(w.Control(kWhatWasLostId));
  ASSERT_EQ(s.t.dialogs.lossReports.size(), 1u);
  EXPECT_EQ(s.t.dialogs.lossReports[0].intro,
            std::string(window::kLossReportIntro) + "\"" + report + "\":");
  EXPECT_EQ(s.t.dialogs.lossReports[0].report, written);
  const std::string folder = platform::FolderOf(report) + platform::kPathSeparator;
  EXPECT_EQ(s.t.dialogs.openedFolders, (std::vector<std::string>{folder, folder}));
  EXPECT_EQ(s.t.dialogs.selectedFiles, (std::vector<std::string>{report, report}));
  EXPECT_EQ(s.t.dialogs.warnings,
            std::vector<std::string>{std::string(window::kCannotOpenReportFolder) + "\"" + folder +
                                     "\"."});

  // The next run starts without the button; one that loses nothing removes the report.
  std::filesystem::remove_all(s.store + "Lossy");
  ClickGo(w);
  EXPECT_FALSE(std::filesystem::exists(report));
  EXPECT_FALSE(Visible(w, kWhatWasLostId));
}

TEST(WinWindowLosses, AReportThatCannotBeWrittenIsToldAndStillShown) {
  RunSetup s;
  AddLossyCollection(s.store);
  std::filesystem::create_directories(s.t.home / ".lost-clips.txt.new\\in-the-way");
  MainWindow w(s.t.services);
  s.Choose(w);
  ClickGo(w);
  ASSERT_EQ(s.t.dialogs.warnings.size(), 1u);
  EXPECT_EQ(s.t.dialogs.warnings[0].rfind(
                std::string(window::kCannotWriteLossReport) + "\"" + ReportPath(s.t) + "\": ", 0),
            0u)
      << s.t.dialogs.warnings[0];
  Click(w.Control(kWhatWasLostId));
  ASSERT_EQ(s.t.dialogs.lossReports.size(), 1u);
  EXPECT_EQ(s.t.dialogs.lossReports[0].intro, window::kLossReportNotWritten);
}

// The real dialog: its title and texts, the report read-only in a fixed-width font with its own
// line ends, Open Folder handed the dialog, Close; every text whole at the screen's DPI.
TEST(WinWindowLossBox, ShowsTheWholeReportAndItsButtonsWork) {
  TestHome t;
  MainWindow w(t.services);
  if (ExpectedDpi() != 0) {
    ASSERT_EQ(w.Dpi(), ExpectedDpi());
  }
  LossReportBoxSettings settings;
  settings.intro = std::string(window::kLossReportIntro) + "\"C:\\Logs\\lost-clips.txt\":";
  settings.report = "What was lost, 2 entries, in the order the store was read:\nfirst\nsecond\n";
  std::vector<HWND> opened;
  settings.openFolder = [&opened](HWND box) { opened.push_back(box); };
  std::string caption, intro, text, open, close;
  bool readOnly = false, fixedPitch = false, whole = false;
  HWND shown = nullptr;
  settings.onShown = [&](HWND box) {
    shown = box;
    caption = Text(box);
    intro = Text(GetDlgItem(box, kLossIntroId));
    const HWND report = GetDlgItem(box, kLossTextId);
    text = Text(report);
    readOnly = (GetWindowLongPtrW(report, GWL_STYLE) & ES_READONLY) != 0;
    const HDC dc = GetDC(report);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(report, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(report, dc);
    fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;  // the bit means variable
    open = Text(GetDlgItem(box, kLossOpenFolderId));
    close = Text(GetDlgItem(box, IDOK));
    whole = TextFits(GetDlgItem(box, kLossIntroId), true) &&
            TextFits(GetDlgItem(box, kLossOpenFolderId), false) &&
            TextFits(GetDlgItem(box, IDOK), false);
    RECT client;
    GetClientRect(box, &client);
    EXPECT_LE(PlaceOf(GetDlgItem(box, IDOK)).bottom, client.bottom);
    EXPECT_LE(PlaceOf(report).bottom, PlaceOf(GetDlgItem(box, IDOK)).top);
    Click(GetDlgItem(box, kLossOpenFolderId));
    Click(GetDlgItem(box, IDOK));
  };
  ShowLossReportBox(w.Handle(), settings);
  EXPECT_EQ(caption, window::kLossReportTitle);
  EXPECT_EQ(intro, settings.intro);
  EXPECT_EQ(text,
            "What was lost, 2 entries, in the order the store was read:\r\nfirst\r\nsecond\r\n");
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(fixedPitch);
  EXPECT_EQ(open, window::kOpenReportFolderText);
  EXPECT_EQ(close, window::kCloseReportText);
  EXPECT_TRUE(whole) << "at " << w.Dpi() << " DPI";
  EXPECT_EQ(opened, std::vector<HWND>{shown});
  EXPECT_FALSE(IsWindow(shown));  // Close ended it
}

// Off at first; a click ticks it and it is kept; the next window starts ticked; with it on, the
// run reads its export back and tells the same line as --verify.
TEST(WinWindowCheckExport, KeptAcrossARestartAndTellsVerified) {
  RunSetup s;
  {
    MainWindow w(s.t.services);
    const HWND box = w.Control(kCheckExportId);
    EXPECT_EQ(Text(box), window::kCheckExportText);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Click(box);
    EXPECT_TRUE(s.t.checkExportKept);
  }
  MainWindow w(s.t.services);
  const HWND box = w.Control(kCheckExportId);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(w.Model().CheckExport());
  s.Choose(w);
  ClickGo(w);
  ASSERT_EQ(w.Model().LastOutcome(), RunOutcome::Written);
  const std::vector<std::string> lines = RunLines(w);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].rfind("Exported 6 clips in 3 collections", 0), 0u);
  EXPECT_EQ(lines.back(), "Verified: 3 collections, 6 clips, 6 items, 0 images");
  EXPECT_TRUE(s.t.dialogs.warnings.empty());
  Click(box);  // cleared again, and kept so
  EXPECT_FALSE(s.t.checkExportKept);
  EXPECT_FALSE(w.Model().CheckExport());
}

// Lets the window's messages through (the background tasks' ends among them) until `done`, for
// at most ten seconds: whether it came.
template <typename Done>
bool PumpUntil(MainWindow& w, Done done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    PumpPendingMessages(w);
    Sleep(10);
  }
  return done();
}

TEST(WinWindowStore, TheLineUnderTheImportPathTellsTheTotalsThenWhatIsWrong) {
  RunSetup s;
  MainWindow w(s.t.services);
  w.Show(SW_SHOWNOACTIVATE);
  const HWND note = w.Control(kStoreNoteId);
  Type(w.Control(kDataDirBoxId), s.store);
  const std::string totals = "3 collections, 6 clips, 0 images, ";
  ASSERT_TRUE(PumpUntil(w, [&] { return Text(note).rfind(totals, 0) == 0; })) << Text(note);
  EXPECT_TRUE(TextFits(note, false)) << Text(note);
  const std::string gone = s.t.home / "gone";
  Type(w.Control(kDataDirBoxId), gone);
  ASSERT_TRUE(PumpUntil(w, [&] { return Text(note).find("does not exist") != std::string::npos; }))
      << Text(note);
  const std::string message =
      "The data directory \"" + gone + "\" does not exist.  Select another path, then try again.";
  EXPECT_EQ(Text(note), message);        // drawn with an ellipsis where it is longer than the line
  EXPECT_EQ(w.StoreNoteTip(), message);  // all of it
}

TEST(WinWindowStore, ClosedWhileCountingTheWindowGoesAtOnce) {
  RunSetup s;
  {
    MainWindow w(s.t.services);
    w.Show(SW_SHOWNOACTIVATE);
    Type(w.Control(kDataDirBoxId), s.store);
    SendMessageW(w.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(w.IsOpen());
  }
  // The count's end, posted to a window that is gone, is dropped.
  const DWORD until = GetTickCount() + 2 * static_cast<DWORD>(window::kStoreNoteDelay.count());
  MSG message;
  while (GetTickCount() < until) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

TEST(WinWindowStore, PartOfAStoreIsAskedAboutBeforeGo) {
  struct Case {
    std::optional<std::size_t> answer;
    bool runs, wholeStore;
  };
  for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false},
                        Case{std::nullopt, false, false}}) {
    RunSetup s;
    MainWindow w(s.t.services);
    w.Show(SW_SHOWNOACTIVATE);
    const std::string part = s.store + "long-term";
    const std::string root = s.store.substr(0, s.store.size() - 1);
    Type(w.Control(kDataDirBoxId), part);
    Click(w.Control(kBrowseExportId));
    s.t.dialogs.answerChoice = [&c](const FakeDialogs::Asked&) { return c.answer; };
    ClickGo(w);
    ASSERT_EQ(s.t.dialogs.choices.size(), 1u);
    EXPECT_EQ(s.t.dialogs.choices[0].text,
              "This folder is part of the store at \"" + root +
                  "\" (3 collections, 6 clips): "
                  "its own collection is not read, and only 1 collection below it is converted (1 "
                  "clip).  Convert the whole store?");
    EXPECT_EQ(s.t.dialogs.choices[0].answers,
              (std::vector<std::string>{"Whole store", "Only the collections below it", "Cancel"}));
    EXPECT_EQ(platform::FileExists(s.exportFile), c.runs);
    EXPECT_EQ(Text(w.Control(kDataDirBoxId)), c.wholeStore ? root : part);
    const std::vector<std::string> lines = RunLines(w);
    if (!c.runs) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_FALSE(lines.empty());
    const std::string note = "  The data directory is part of the store at \"" + root + "\".";
    EXPECT_EQ(lines.back().find(note) != std::string::npos, !c.wholeStore) << lines.back();
  }
}

TEST(WinWindowStore, FindListsTheStoresAndThePickedOneIsTheImportPath) {
  RunSetup s;
  MainWindow w(s.t.services);
  w.Show(SW_SHOWNOACTIVATE);
  s.t.dialogs.answerList = [](const FakeDialogs::Asked&) { return std::optional<std::size_t>(0); };
  Click(w.Control(kFindStoresId));
  EXPECT_FALSE(Enabled(w, kFindStoresId));
  EXPECT_EQ(Text(w.Control(kStoreNoteId)).rfind(window::kSearchingStoresText, 0), 0u);
  ASSERT_TRUE(PumpUntil(w, [&] { return !s.t.dialogs.lists.empty(); }));
  const std::string root = s.store.substr(0, s.store.size() - 1);
  EXPECT_EQ(s.t.dialogs.lists[0].text, "1 store found:");
  ASSERT_EQ(s.t.dialogs.lists[0].answers.size(), 1u);
  const std::string& line = s.t.dialogs.lists[0].answers[0];
  EXPECT_EQ(line.rfind(root + "  3 collections, 6 clips, ", 0), 0u) << line;
  EXPECT_NE(line.find(", last changed "), std::string::npos) << line;
  EXPECT_EQ(Text(w.Control(kDataDirBoxId)), root);
  EXPECT_TRUE(Enabled(w, kFindStoresId));

  // Nowhere to find one: it says so.
  TestHome empty;
  MainWindow other(empty.services);
  Click(other.Control(kFindStoresId));
  ASSERT_TRUE(PumpUntil(other, [&] { return !empty.dialogs.messages.empty(); }));
  EXPECT_EQ(empty.dialogs.messages[0],
            "No version-5 store was found in \"" + empty.home.Dir() + "\".");
  EXPECT_TRUE(empty.dialogs.lists.empty());
}

// The system's dialogs themselves, answered from the thread's queue once their loop runs: the
// question with named answers and the list of stores found.
TEST(WinWindowDialogs, TheQuestionsButtonsAnswerByTheirIndexAndEscapeIsTheLast) {
  SystemDialogs dialogs;
  const std::vector<std::string> answers = {window::kWholeStoreText, window::kOnlyBelowText,
                                            window::kChoiceCancelText};
  struct Case {
    int press;  // the button's command; IDCANCEL: Escape
    std::optional<std::size_t> answer;
  };
  for (const Case& c : {Case{1000, 0}, Case{1001, 1}, Case{IDCANCEL, 2}}) {
    PostedActions actions;
    bool found = false;
    std::vector<std::string> shown;  // the question, then the buttons
    std::vector<int> cut;            // the buttons whose text does not fit
    actions.Post([&] {
      const HWND box = FindWindowW(nullptr, platform::Widen(window::kApplicationTitle).c_str());
      found = box != nullptr;
      if (box == nullptr) return;
      int pressed = 0;
      EnumChildWindows(
          box,
          [](HWND child, LPARAM texts) {
            reinterpret_cast<std::vector<std::string>*>(texts)->push_back(Text(child));
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&shown));
      for (int id = 1000; id < 1003; ++id) {
        if (!TextFits(GetDlgItem(box, id), false)) cut.push_back(id);
      }
      if (c.press == IDCANCEL) {
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0);  // as Escape gives it
      } else {
        pressed = c.press;
        SendMessageW(GetDlgItem(box, pressed), BM_CLICK, 0, 0);
      }
    });
    EXPECT_EQ(dialogs.Choice(nullptr, "This folder is part of a store.", answers), c.answer)
        << c.press;
    EXPECT_TRUE(found) << c.press;
    EXPECT_EQ(shown,
              (std::vector<std::string>{"This folder is part of a store.", window::kWholeStoreText,
                                        window::kOnlyBelowText, window::kChoiceCancelText}));
  }
}

TEST(WinWindowDialogs, TheListShowsItsLinesAndOkPicksTheSelectedOne) {
  SystemDialogs dialogs;
  const std::vector<std::string> lines = {"C:\\Old\\Data  3 collections, 8 clips, 3.8 KB",
                                          "D:\\Copy  1 collection, 2 clips, 512 bytes"};
  for (const int press : {IDOK, IDCANCEL}) {
    PostedActions actions;
    std::vector<std::string> shown;
    std::string headline;
    LRESULT selectedFirst = -1;
    actions.Post([&] {
      const HWND dialog = FindWindowW(nullptr, platform::Widen(window::kFoundStoresTitle).c_str());
      if (dialog == nullptr) return;
      headline = Text(GetDlgItem(dialog, 100));
      const HWND list = GetDlgItem(dialog, 101);
      selectedFirst = SendMessageW(list, LB_GETCURSEL, 0, 0);
      const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(item.size() - 1);
        shown.push_back(platform::Narrow(item));
      }
      SendMessageW(list, LB_SETCURSEL, 1, 0);
      SendMessageW(GetDlgItem(dialog, press), BM_CLICK, 0, 0);
    });
    const std::optional<std::size_t> picked =
        dialogs.PickFromList(nullptr, "2 stores found:", lines);
    EXPECT_EQ(headline, "2 stores found:");
    EXPECT_EQ(shown, lines);
    EXPECT_EQ(selectedFirst, 0);
    EXPECT_EQ(picked, press == IDOK ? std::optional<std::size_t>(1) : std::nullopt) << press;
  }
}

}  // namespace

#include "winapp/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cwchar>
#include <exception>
#include <stdexcept>

#include "common/monotonic.h"
#include "platform/win_text.h"
#include "winapp/dpi.h"
#include "winapp/log_list.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

using platform::Narrow;
using platform::Widen;

constexpr const wchar_t* kWindowClass = L"qb5to7.MainWindow";

std::string TextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return Narrow(text);
}

// The push buttons (the check box is not one: Enter on it is Go's).
bool IsButton(int id) {
  return (id >= kBrowseDataDirId && id <= kAboutId && id != kExportBoxId) || id == kWhatWasLostId;
}

}  // namespace

MainWindow::MainWindow(WindowServices& services)
    : services_(services),
      tasks_([this] {
        const HWND w = wakeWindow_.load();
        if (w != nullptr) PostMessageW(w, kTasksFinishedMessage, 0, 0);
      }),
      model_(*this, services.model, &tasks_) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES |
                                                     ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW kind{};
  if (!GetClassInfoExW(instance, kWindowClass, &kind)) {
    kind = WNDCLASSEXW{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = &MainWindow::Procedure;
    kind.hInstance = instance;
    kind.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_SHARED));
    kind.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    kind.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    kind.lpszClassName = kWindowClass;
    RegisterClassExW(&kind);
  }
  CreateWindowExW(WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT, kWindowClass,
                  Widen(window::kWindowCaption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  CW_USEDEFAULT, CW_USEDEFAULT, window::kDesignWidth, window::kDesignHeight,
                  nullptr, nullptr, instance, this);
  if (window_ == nullptr)
    throw std::runtime_error("The window cannot be made (error " + std::to_string(GetLastError()) +
                             ").");
  wakeWindow_.store(window_);
  CreateControls();
  ApplyDpi(WindowDpi(window_));
  model_.StartUp();
  // The help text is read from its first line; the run's lines then scroll the box to its end.
  ShowLogRow(Control(kLogBoxId), 0);
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

// An error that no handler took is shown with its message, and the window goes on.
LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = window_;
  try {
    return Dispatch(message, wParam, lParam);
  } catch (const std::exception& e) {
    services_.dialogs.Error(window, e.what());
  } catch (...) {
    services_.dialogs.Error(window, "An unknown error occurred.");
  }
  return 0;
}

LRESULT MainWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = window_;
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_SIZE:
      LayOutControls();
      return 0;
    case WM_ACTIVATE:
      // The control that had the focus gets it back when the window is active again; at first
      // that is the import path box, where a typed letter goes into the path.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) focus_ = focus;
      } else {
        RestoreFocus();
      }
      return 0;
    case WM_GETMINMAXINFO:
      MinimumSize(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->idFrom != kLogBoxId) break;
      if (header->code == LVN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMLVDISPINFOW*>(lParam);
        const auto row = static_cast<std::size_t>(info.item.iItem);
        if (info.item.iItem >= 0 && row < log_.RowCount())
          GiveLogRowText(info, Widen(log_.RowText(row)));
        return 0;
      }
      if (header->code == LVN_ODFINDITEMW) return -1;  // typed letters look for no row
      break;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == Control(kLogBoxId)) {
        LogMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      RECT panel{0, client.bottom - MulDiv(41, dpi_, USER_DEFAULT_SCREEN_DPI), client.right,
                 client.bottom};
      DrawEdge(dc, &panel, BDR_SUNKENINNER, BF_RECT);  // the button panel's lowered bevel
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DROPFILES:
      Dropped(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE:
      if (model_.CloseRequested()) EndWindow();
      return 0;
    case kTasksFinishedMessage:
      tasks_.RunFinished();  // may be the end of Go's check, and the run
      AfterRun();
      return 0;
    case WM_DESTROY:
      wakeWindow_.store(nullptr);
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      if (services_.closed) services_.closed();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void MainWindow::Command(int id, int code) {
  if (id == kDataDirBoxId) {
    if (code == EN_CHANGE && !settingText_)
      model_.EditDataDirectory(TextOf(Control(kDataDirBoxId)));
    return;
  }
  // The user's ticks only (the model's BM_SETCHECK sends no notification).
  if (id == kCheckExportId) {
    if (code == BN_CLICKED)
      model_.SetCheckExport(SendMessageW(Control(kCheckExportId), BM_GETCHECK, 0, 0) ==
                            BST_CHECKED);
    return;
  }
  if (!IsButton(id) || code != BN_CLICKED) return;
  switch (id) {
    case kBrowseDataDirId:
      model_.BrowseDataDirectory();
      break;
    case kFindStoresId:
      model_.FindStores();
      break;
    case kBrowseExportId:
      model_.BrowseExportFile();
      break;
    case kGoId:
      model_.Go();
      AfterRun();
      break;
    case kCancelId:
      model_.Cancel();
      break;
    case kDoneId:
      model_.Done();
      break;
    case kOpenExportDirId:
      model_.OpenExportDirectory();
      break;
    case kAboutId:
      model_.ShowAbout();
      break;
    case kWhatWasLostId:
      model_.ShowLossReport();
      break;
    default:
      break;
  }
}

// The run's last lines, its summary and the bar's end shown, and a window closed during the run
// ended.
void MainWindow::AfterRun() {
  ShowPending();
  if (endAfterRun_ && !model_.RunInProgress() && window_ != nullptr) DestroyWindow(window_);
}

void MainWindow::Click(ControlId id) {
  const HWND button = Control(id);
  if (button != nullptr && IsWindowEnabled(button)) SendMessageW(button, BM_CLICK, 0, 0);
}

void MainWindow::RestoreFocus() {
  HWND focus = focus_ != nullptr && IsWindow(focus_) ? focus_ : Control(kDataDirBoxId);
  // A control disabled meanwhile (Go during a run) leaves the keys to the window itself.
  if (!IsWindowEnabled(focus) || !IsWindowVisible(focus)) focus = window_;
  SetFocus(focus);
}

bool MainWindow::HandleKey(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
    return false;
  const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  if (LogKey(message)) return true;
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    // Enter presses the button that has the focus, else the default button Go, whose command
    // is given without moving the focus to it (so Escape during the run still reaches Cancel).
    const HWND focus = GetFocus();
    const int focused = focus != nullptr && GetParent(focus) == window_ ? GetDlgCtrlID(focus) : 0;
    if (focused == kLogBoxId) return false;
    if (IsButton(focused) && IsWindowEnabled(focus)) {
      Click(static_cast<ControlId>(focused));
    } else if (IsWindowEnabled(Control(kGoId))) {
      Command(kGoId, BN_CLICKED);
    }
    return true;
  }
  // Escape from any control, and also when no control has the focus (the system then sends the
  // keys to the window as system keys).
  if (keyDown && message.wParam == VK_ESCAPE) {
    Click(kCancelId);
    return true;
  }
  // A letter without Alt goes to the control that has the focus, never to a button's accelerator;
  // one that reaches the window as a system character without Alt is dropped.
  if (message.message == WM_CHAR) return false;
  if (message.message == WM_SYSCHAR && (message.lParam & (1 << 29)) == 0) return true;
  return IsDialogMessageW(window_, &message) != 0;
}

void MainWindow::Dropped(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(length);
    paths.push_back(Narrow(path));
  }
  DragFinish(drop);
  if (model_.AcceptsDrop(paths)) model_.Drop(paths);
}

HWND MainWindow::ButtonOf(window::Button button) const {
  switch (button) {
    case window::Button::BrowseDataDir:
      return Control(kBrowseDataDirId);
    case window::Button::FindStores:
      return Control(kFindStoresId);
    case window::Button::BrowseExport:
      return Control(kBrowseExportId);
    case window::Button::Go:
      return Control(kGoId);
    case window::Button::Cancel:
      return Control(kCancelId);
    case window::Button::Done:
      return Control(kDoneId);
    case window::Button::OpenExportDir:
      return Control(kOpenExportDirId);
    case window::Button::About:
      return Control(kAboutId);
    case window::Button::WhatWasLost:
      return Control(kWhatWasLostId);
  }
  return Control(kGoId);
}

void MainWindow::EndWindow() {
  if (window_ == nullptr) return;
  ShowWindow(window_, SW_HIDE);
  if (model_.RunInProgress()) {
    endAfterRun_ = true;  // the run still uses the controls; AfterRun ends the window
    return;
  }
  DestroyWindow(window_);
}

namespace {

// One line shows a long path from its start, its drive and first folders.
void ShowPath(HWND box, const std::string& path) {
  SetWindowTextW(box, Widen(path).c_str());
  SendMessageW(box, EM_SETSEL, 0, 0);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

}  // namespace

void MainWindow::ShowDataDirectory(const std::string& path) {
  settingText_ = true;
  ShowPath(Control(kDataDirBoxId), path);
  settingText_ = false;
}

void MainWindow::ShowExportFile(const std::string& path) { ShowPath(Control(kExportBoxId), path); }

void MainWindow::ShowStoreNote(const std::string& text) {
  const std::wstring wide = Widen(text);
  SetWindowTextW(Control(kStoreNoteId), wide.c_str());
  // The tip holds all of a line cut short.
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(Control(kStoreNoteId));
  tool.lpszText = const_cast<wchar_t*>(wide.c_str());
  SendMessageW(noteTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string MainWindow::StoreNoteTip() const {
  std::wstring text(4096, L'\0');
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(Control(kStoreNoteId));
  tool.lpszText = text.data();
  SendMessageW(noteTip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  text.resize(wcslen(text.c_str()));
  return Narrow(text);
}

void MainWindow::SetLog(const std::vector<std::string>& lines) {
  log_.Set(lines);
  ShowPendingLog();
}

void MainWindow::AppendLogLine(const std::string& line) {
  log_.Append(line);
  // Outside a run nothing would show it soon: a line of a command is shown at once.
  if (!model_.RunInProgress()) ShowPendingLog();
}

void MainWindow::ReplaceLastLogLine(const std::string& line) {
  log_.ReplaceLast(line);
  if (!model_.RunInProgress()) ShowPendingLog();
}

// The list told the new count of its rows and the rows whose text changed; the rows are painted
// by the next pass of the messages.
void MainWindow::ShowPendingLog() {
  const window::LogChanges changes = log_.TakeChanges();
  if (!changes.any) return;
  const HWND list = Control(kLogBoxId);
  SetLogRowCount(list, changes.count, changes.reset);
  if (changes.replaced && changes.count > 0)
    RedrawLogRows(list, *changes.replaced, changes.count - 1);
  if (changes.count > 0) ShowLogRow(list, changes.count - 1);
}

void MainWindow::WrapLogToItsWidth() {
  const HWND list = Control(kLogBoxId);
  const int room = LogRowRoom(list, dpi_);
  if (room == logRoom_ && font_ == logFont_) return;
  logRoom_ = room;
  logFont_ = font_;
  // The line at the top of the box stays there.
  const auto top = static_cast<std::size_t>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  const std::size_t topLine = top < log_.RowCount() ? log_.LineOfRow(top) : 0;
  log_.SetMeasure(LogRowMeasure(list, room));
  const window::LogChanges changes = log_.TakeChanges();
  SetLogRowCount(list, changes.count, true);
  if (changes.count == 0) return;
  ShowLogRow(list, changes.count - 1);
  ShowLogRow(list, topLine < log_.Count() ? log_.FirstRowOf(topLine) : 0);
}

bool MainWindow::LogKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.hwnd != Control(kLogBoxId) ||
      GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
    return false;
  if (message.wParam == 'A') {
    SelectAllLogRows(message.hwnd);
    return true;
  }
  if (message.wParam == 'C' || message.wParam == VK_INSERT) {
    CopySelectedLog();
    return true;
  }
  return false;
}

void MainWindow::LogMenu(POINT at) {
  const HWND list = Control(kLogBoxId);
  const bool selected = SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
  switch (TrackLogMenu(list, at, selected)) {
    case kLogMenuCopy:
      CopySelectedLog();
      break;
    case kLogMenuSelectAll:
      SelectAllLogRows(list);
      break;
    default:
      break;
  }
}

void MainWindow::CopySelectedLog() {
  const std::vector<std::size_t> rows = SelectedLogRows(Control(kLogBoxId));
  if (!rows.empty()) CopyTextToClipboard(window_, Widen(log_.TextOf(rows)));
}

// Wine's bar paints itself at once on each new position (a millisecond or so, some 200 times a
// run): during a run the position is kept, and the bar told of it with the log's lines.
void MainWindow::SetProgress(int position) {
  pendingProgress_ = position;
  if (!model_.RunInProgress()) ShowPendingProgress();
}

int MainWindow::Progress() const {
  if (pendingProgress_) return *pendingProgress_;
  return static_cast<int>(SendMessageW(Control(kProgressBarId), PBM_GETPOS, 0, 0));
}

void MainWindow::RepaintProgress() {
  ShowPendingProgress();
  RedrawWindow(Control(kProgressBarId), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void MainWindow::ShowPendingProgress() {
  if (!pendingProgress_) return;
  SendMessageW(Control(kProgressBarId), PBM_SETPOS, static_cast<WPARAM>(*pendingProgress_), 0);
  pendingProgress_.reset();
}

void MainWindow::ShowPending() {
  ShowPendingLog();
  ShowPendingProgress();
}

// The list is told of the run's lines, and the bar of its position, at most five times a second:
// each time costs Wine's list some milliseconds (its scroll bar set and scrolled), whatever the
// number of lines, and the bar a paint; the painting of the X server besides takes the run's cores.
void MainWindow::ProcessPendingEvents() {
  const std::chrono::milliseconds now = services_.model.now ? services_.model.now() : SteadyNow();
  if (!logToldAt_ || now - *logToldAt_ >= kLogPace) {
    ShowPending();
    logToldAt_ = now;
  }
  PumpPendingMessages(*this);
}

void MainWindow::EnableButton(window::Button button, bool enabled) {
  const HWND b = ButtonOf(button);
  if (button == window::Button::Go) {
    if (!enabled) goHadFocus_ = GetFocus() == b;
    // Disabled with the focus, Go would leave the keys to no control: the window takes them.
    if (!enabled && goHadFocus_) SetFocus(window_);
    EnableWindow(b, enabled ? TRUE : FALSE);
    if (enabled && goHadFocus_ && IsWindowVisible(window_)) SetFocus(b);
    if (enabled) goHadFocus_ = false;
    return;
  }
  EnableWindow(b, enabled ? TRUE : FALSE);
}

void MainWindow::ShowButton(window::Button button, bool visible) {
  ShowWindow(ButtonOf(button), visible ? SW_SHOW : SW_HIDE);
}

void MainWindow::ShowCheckExport(bool checked) {
  SendMessageW(Control(kCheckExportId), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::Warn(const std::string& text) {
  ShowPending();
  services_.dialogs.Warning(MessageOwner(), text);
}

void MainWindow::Inform(const std::string& text) {
  ShowPending();
  services_.dialogs.Message(MessageOwner(), text);
}

void MainWindow::ShowError(const std::string& text) {
  ShowPending();
  services_.dialogs.Error(MessageOwner(), text);
}

bool MainWindow::Ask(const std::string& question) {
  ShowPending();
  return services_.dialogs.Question(window_, question);
}

std::optional<std::size_t> MainWindow::Choose(const std::string& question,
                                              const std::vector<std::string>& answers) {
  return services_.dialogs.Choice(window_, question, answers);
}

std::optional<std::size_t> MainWindow::PickFromList(const std::string& headline,
                                                    const std::vector<std::string>& lines) {
  return services_.dialogs.PickFromList(window_, headline, lines);
}

// The modern picker has no headline above its folders: its title says what is chosen.
std::optional<std::string> MainWindow::PickFolder(const std::string& start,
                                                  const std::string& /*headline*/) {
  return services_.dialogs.SelectFolder(window_, start);
}

std::optional<std::string> MainWindow::PickSaveFile(const window::SaveFileRequest& request) {
  return services_.dialogs.SaveFile(window_, request);
}

bool MainWindow::OpenFolder(const std::string& folder, const std::string& file) {
  return services_.dialogs.OpenFolder(window_, folder, file);
}

void MainWindow::ShowAbout() { services_.dialogs.About(window_, services_.version); }

void MainWindow::ShowLossReport(const std::string& intro, const std::string& report) {
  LossReportBoxSettings settings;
  settings.intro = intro;
  settings.report = report;
  settings.openFolder = [this](HWND box) {
    openDialog_ = box;
    model_.OpenLossReportFolder();
    openDialog_ = nullptr;
  };
  services_.dialogs.LossReport(window_, settings);
}

void MainWindow::Close() { EndWindow(); }

void PumpPendingMessages(MainWindow& window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (window.HandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int RunMessageLoop(MainWindow& window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.HandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace qb::winapp

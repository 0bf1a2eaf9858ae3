// The controls of the Windows main window: made once, given the font of the monitor's DPI, and
// placed by the layout (window_layout.cpp) whenever the window's size or DPI changes.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <string>

#include "platform/win_text.h"
#include "winapp/centred_edit.h"
#include "winapp/dpi.h"
#include "winapp/log_list.h"
#include "winapp/main_window.h"
#include "winapp/window_layout.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

struct ControlSpec {
  ControlId id;
  DWORD exStyle;
  const wchar_t* kind;
  const char* text;
  DWORD style;
};

// Made in this order, which is also the order the Tab key visits the controls that stop it.
const ControlSpec kControls[] = {
    {kDataDirLabelId, 0, L"STATIC", window::kDataDirLabel, SS_LEFTNOWORDWRAP | SS_NOPREFIX},
    {kDataDirBoxId, WS_EX_CLIENTEDGE, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP},
    {kBrowseDataDirId, 0, L"BUTTON", window::kBrowseDataDirText, BS_PUSHBUTTON | WS_TABSTOP},
    {kFindStoresId, 0, L"BUTTON", window::kFindStoresText, BS_PUSHBUTTON | WS_TABSTOP},
    // Under the import path box: what its store holds, or what is wrong with it; one line, cut
    // with an ellipsis where it is longer than the box.
    {kStoreNoteId, 0, L"STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS | SS_NOTIFY},
    {kExportLabelId, 0, L"STATIC", window::kExportFileLabel, SS_LEFTNOWORDWRAP | SS_NOPREFIX},
    {kExportBoxId, WS_EX_CLIENTEDGE, L"EDIT", "", ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
    {kBrowseExportId, 0, L"BUTTON", window::kBrowseExportText, BS_PUSHBUTTON | WS_TABSTOP},
    {kLogLabelId, 0, L"STATIC", window::kLogLabel, SS_LEFTNOWORDWRAP | SS_NOPREFIX},
    // Skipped by the Tab key; a list of its lines (winapp/log_list.h).
    {kLogBoxId, WS_EX_CLIENTEDGE, WC_LISTVIEWW, "", kLogListStyle},
    {kCheckExportId, 0, L"BUTTON", window::kCheckExportText, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kWhatWasLostId, 0, L"BUTTON", window::kWhatWasLostText, BS_PUSHBUTTON | WS_TABSTOP},
    {kProgressBarId, 0, PROGRESS_CLASSW, "", PBS_SMOOTH},
    {kGoId, 0, L"BUTTON", window::kGoText, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kCancelId, 0, L"BUTTON", window::kCancelText, BS_PUSHBUTTON | WS_TABSTOP},
    {kDoneId, 0, L"BUTTON", window::kDoneText, BS_PUSHBUTTON | WS_TABSTOP},
    {kOpenExportDirId, 0, L"BUTTON", window::kOpenExportDirText, BS_PUSHBUTTON | WS_TABSTOP},
    {kAboutId, 0, L"BUTTON", window::kAboutText, BS_PUSHBUTTON | WS_TABSTOP},
};

void Place(HWND control, const window::Rect& r) {
  SetWindowPos(control, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void MainWindow::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlSpec& spec : kControls) {
    CreateWindowExW(spec.exStyle, spec.kind, platform::Widen(spec.text).c_str(),
                    WS_CHILD | WS_VISIBLE | spec.style, 0, 0, 0, 0, window_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
  }
  for (const ControlId box : {kDataDirBoxId, kExportBoxId}) CentreTextVertically(Control(box));
  // The line under the import path box has a tip with all of its text (the line may be cut).
  noteTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, instance, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(Control(kStoreNoteId));
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(noteTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(noteTip_, TTM_SETMAXTIPWIDTH, 0, 600);  // long texts wrap
  SetUpLogList(Control(kLogBoxId));
  const HWND progress = Control(kProgressBarId);
  // Without the visual style the bar takes its own colours.
  SetWindowTheme(progress, L"", L"");
  SendMessageW(progress, PBM_SETRANGE32, 0, 100);
  SendMessageW(progress, PBM_SETBARCOLOR, 0, RGB(0, 155, 255));
  SendMessageW(progress, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  SendMessageW(progress, PBM_SETPOS, 15, 0);  // the stored layout's position; start-up sets 0
}

void MainWindow::ApplyDpi(int dpi) {
  dpi_ = dpi;
  const HFONT old = font_;
  font_ = MakeUiFont(dpi);
  for (const ControlSpec& spec : kControls) {
    SendMessageW(Control(spec.id), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  labelWidth_ = 0;
  const HDC dc = GetDC(window_);
  const HGDIOBJ before = SelectObject(dc, font_);
  for (const char* label : {window::kDataDirLabel, window::kExportFileLabel, window::kLogLabel}) {
    const std::wstring text = platform::Widen(label);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    labelWidth_ = std::max(labelWidth_, static_cast<int>(size.cx) + 1);
  }
  SelectObject(dc, before);
  ReleaseDC(window_, dc);
  LayOutControls();  // the log's rows cut again, their measure let go of the old font
  if (old != nullptr) DeleteObject(old);
}

void MainWindow::LayOutControls() {
  RECT client;
  if (window_ == nullptr || !GetClientRect(window_, &client)) return;
  const ControlRects r = LayOut(client.right, client.bottom, dpi_, labelWidth_);
  Place(Control(kDataDirLabelId), r.dataDirLabel);
  Place(Control(kDataDirBoxId), r.dataDirBox);
  Place(Control(kBrowseDataDirId), r.browseDataDir);
  Place(Control(kFindStoresId), r.findStores);
  Place(Control(kStoreNoteId), r.storeNote);
  Place(Control(kExportLabelId), r.exportLabel);
  Place(Control(kExportBoxId), r.exportBox);
  Place(Control(kBrowseExportId), r.browseExport);
  Place(Control(kLogLabelId), r.logLabel);
  Place(Control(kLogBoxId), r.logBox);
  FitLogColumn(Control(kLogBoxId));
  WrapLogToItsWidth();
  Place(Control(kCheckExportId), r.checkExport);
  Place(Control(kWhatWasLostId), r.whatWasLost);
  Place(Control(kProgressBarId), r.progressBar);
  Place(Control(kGoId), r.go);
  Place(Control(kCancelId), r.cancel);
  Place(Control(kDoneId), r.done);
  Place(Control(kOpenExportDirId), r.openExportDir);
  Place(Control(kAboutId), r.about);
  InvalidateRect(window_, nullptr, TRUE);  // the panel's bevel
}

void MainWindow::MinimumSize(MINMAXINFO& info) const {
  const window::Size need = LeastClientSize(dpi_);
  const window::Size least =
      placedClient_.width > 0 ? window::MinimumWithin(need, placedClient_) : need;
  const SIZE outer = OuterSize({least.width, least.height},
                               static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), dpi_);
  info.ptMinTrackSize = POINT{outer.cx, outer.cy};
}

void MainWindow::Show(int showCommand) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const window::Rect available{work.left, work.top, work.right - work.left, work.bottom - work.top};
  const window::Rect outer = window::PlaceWindow(available, Scaled(window::kDesignWidth, dpi_),
                                                 Scaled(window::kDesignHeight, dpi_));
  // What the frame takes, at this DPI, comes off the outer rectangle.
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  const SIZE frame = OuterSize({0, 0}, style, exStyle, dpi_);
  placedClient_ = window::Rect{outer.x, outer.y, outer.width - frame.cx, outer.height - frame.cy};
  SetWindowPos(window_, nullptr, outer.x, outer.y, outer.width, outer.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, showCommand);
  if (GetActiveWindow() == window_) RestoreFocus();  // the import path box
  UpdateWindow(window_);
}

}  // namespace qb::winapp

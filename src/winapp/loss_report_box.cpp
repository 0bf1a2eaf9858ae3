#include "winapp/loss_report_box.h"

#include <algorithm>

#include "platform/win_text.h"
#include "winapp/dpi.h"
#include "winapp/window_layout.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

// A dialog without controls: they are made when it opens, in pixels of the monitor's DPI.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE head;
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

struct BoxState {
  const LossReportBoxSettings& settings;
  HFONT font = nullptr;
  HFONT fixedFont = nullptr;
};

// The design, at 96 DPI: the client area; the buttons 25 high, 8 from its edges.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 380;

HWND AddControl(HWND box, const wchar_t* kind, const std::string& text, DWORD style, int id,
                const RECT& r, HFONT font, DWORD exStyle = 0) {
  const HWND control = CreateWindowExW(
      exStyle, kind, platform::Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
      r.right - r.left, r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// The height of the text wrapped at its words to the width, in pixels.
int TextHeight(HWND box, HFONT font, const std::string& text, int width) {
  const HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::Widen(text);
  RECT r{0, 0, width, 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return r.bottom - r.top;
}

// The width of one line of the text, in pixels.
int TextWidth(HWND box, HFONT font, const std::string& text) {
  const HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::Widen(text);
  RECT r{0, 0, 1, 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return r.right - r.left;
}

// A fixed-width font of 10 points at the DPI (the system picks one where Consolas is missing).
HFONT MakeFixedFont(int dpi) {
  return CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     FIXED_PITCH | FF_MODERN, L"Consolas");
}

// The report's line ends as the edit control shows them.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void BuildBox(HWND box, BoxState& s) {
  const int dpi = WindowDpi(box);
  s.font = MakeUiFont(dpi);
  s.fixedFont = MakeFixedFont(dpi);
  SetWindowTextW(box, platform::Widen(window::kLossReportTitle).c_str());
  const auto px = [dpi](int length) { return Scaled(length, dpi); };
  const int width = px(kClientWidth);
  const int introHeight =
      std::max(px(15), TextHeight(box, s.font, s.settings.intro, width - px(16)));
  AddControl(box, L"STATIC", s.settings.intro, SS_LEFT | SS_NOPREFIX, kLossIntroId,
             RECT{px(8), px(8), width - px(8), px(8) + introHeight}, s.font);
  // Buttons as wide as their text needs, at least the design's.
  const int buttonHeight = px(25);
  const int height = px(kClientHeight) + (introHeight - px(15));
  const int buttonTop = height - px(8) - buttonHeight;
  const int openWidth =
      std::max(px(100), TextWidth(box, s.font, window::kOpenReportFolderText) + px(16));
  const int closeWidth =
      std::max(px(75), TextWidth(box, s.font, window::kCloseReportText) + px(16));
  const HWND text = AddControl(
      box, L"EDIT", "",
      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL |
          WS_TABSTOP,
      kLossTextId, RECT{px(8), px(8) + introHeight + px(6), width - px(8), buttonTop - px(8)},
      s.fixedFont, WS_EX_CLIENTEDGE);
  SendMessageW(text, EM_SETLIMITTEXT, 0, 0);  // as long as the report is
  SetWindowTextW(text, platform::Widen(WithCrLf(s.settings.report)).c_str());
  AddControl(box, L"BUTTON", window::kOpenReportFolderText, BS_PUSHBUTTON | WS_TABSTOP,
             kLossOpenFolderId, RECT{px(8), buttonTop, px(8) + openWidth, buttonTop + buttonHeight},
             s.font);
  const HWND close = AddControl(
      box, L"BUTTON", window::kCloseReportText, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
      RECT{width - px(8) - closeWidth, buttonTop, width - px(8), buttonTop + buttonHeight}, s.font);

  // Centred in the work area of the owner's monitor.
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
  const SIZE outer = OuterSize({width, height}, style, exStyle, dpi);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(
      MonitorFromWindow(GetWindow(box, GW_OWNER) != nullptr ? GetWindow(box, GW_OWNER) : box,
                        MONITOR_DEFAULTTOPRIMARY),
      &monitor);
  const RECT& work = monitor.rcWork;
  SetWindowPos(box, nullptr, work.left + (work.right - work.left - outer.cx) / 2,
               work.top + (work.bottom - work.top - outer.cy) / 2, outer.cx, outer.cy,
               SWP_NOZORDER);
  SetFocus(close);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      s = reinterpret_cast<BoxState*>(lParam);
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      BuildBox(box, *s);
      if (s->settings.onShown) PostMessageW(box, WM_APP, 0, 0);  // once the box is up
      return FALSE;                                              // the focus is set: Close
    case WM_APP:
      if (s != nullptr && s->settings.onShown) s->settings.onShown(box);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      // The read-only report on the white of a text box.
      if (s != nullptr && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kLossTextId) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(box, LOWORD(wParam));
        return TRUE;
      }
      if (LOWORD(wParam) == kLossOpenFolderId && HIWORD(wParam) == BN_CLICKED) {
        if (s != nullptr && s->settings.openFolder) s->settings.openFolder(box);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (s != nullptr) {
        DeleteObject(s->font);
        DeleteObject(s->fixedFont);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowLossReportBox(HWND owner, const LossReportBoxSettings& settings) {
  EmptyDialogTemplate dialog{};
  dialog.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog.head.cx = 300;
  dialog.head.cy = 200;
  BoxState state{settings};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.head, owner, &BoxProc,
                          reinterpret_cast<LPARAM>(&state));
}

}  // namespace qb::winapp

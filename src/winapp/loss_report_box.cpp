#include "winapp/loss_report_box.h"

#include <algorithm>

#include "platform/win_text.h"
#include "winapp/dialog_box.h"
#include "winapp/dpi.h"
#include "winapp/window_layout.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

struct BoxState {
  const LossReportBoxSettings& settings;
  OwnedFont font{};
  OwnedFont fixedFont{};
};

// The design, at 96 DPI: the client area; the buttons 25 high, 8 from its edges.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 380;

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
  s.font.reset(MakeUiFont(dpi));
  s.fixedFont.reset(MakeFixedFont(dpi));
  const HFONT font = s.font.get();
  SetWindowTextW(box, platform::Widen(window::kLossReportTitle).c_str());
  const auto px = [dpi](int length) { return Scaled(length, dpi); };
  const int width = px(kClientWidth);
  const int introHeight = std::max(
      px(15), static_cast<int>(DialogTextSize(box, font, s.settings.intro, width - px(16)).cy));
  AddDialogControl(box, L"STATIC", s.settings.intro, SS_LEFT | SS_NOPREFIX, kLossIntroId,
                   RECT{px(8), px(8), width - px(8), px(8) + introHeight}, font);
  // Buttons as wide as their text needs, at least the design's.
  const int buttonHeight = px(25);
  const int height = px(kClientHeight) + (introHeight - px(15));
  const int buttonTop = height - px(8) - buttonHeight;
  const int openWidth = std::max(
      px(100),
      static_cast<int>(DialogTextSize(box, font, window::kOpenReportFolderText).cx) + px(16));
  const int closeWidth = std::max(
      px(75), static_cast<int>(DialogTextSize(box, font, window::kCloseReportText).cx) + px(16));
  const HWND text = AddDialogControl(
      box, L"EDIT", "",
      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL |
          WS_TABSTOP,
      kLossTextId, RECT{px(8), px(8) + introHeight + px(6), width - px(8), buttonTop - px(8)},
      s.fixedFont.get(), WS_EX_CLIENTEDGE);
  SendMessageW(text, EM_SETLIMITTEXT, 0, 0);  // as long as the report is
  SetWindowTextW(text, platform::Widen(WithCrLf(s.settings.report)).c_str());
  AddDialogControl(box, L"BUTTON", window::kOpenReportFolderText, BS_PUSHBUTTON | WS_TABSTOP,
                   kLossOpenFolderId,
                   RECT{px(8), buttonTop, px(8) + openWidth, buttonTop + buttonHeight}, font);
  const HWND close = AddDialogControl(
      box, L"BUTTON", window::kCloseReportText, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
      RECT{width - px(8) - closeWidth, buttonTop, width - px(8), buttonTop + buttonHeight}, font);

  // Centred in the work area of the owner's monitor.
  PlaceDialog(box, {width, height}, dpi);
  SetFocus(close);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = DialogState<BoxState>(box, message, lParam);
  switch (message) {
    case WM_INITDIALOG:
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
    default:
      return FALSE;
  }
}

}  // namespace

void ShowLossReportBox(HWND owner, const LossReportBoxSettings& settings) {
  BoxState state{settings};
  ShowControllessDialog(owner, &BoxProc, &state);
}

}  // namespace qb::winapp

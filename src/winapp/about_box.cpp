#include "winapp/about_box.h"

#include <string>

#include "platform/win_text.h"
#include "winapp/dpi.h"
#include "winapp/window_layout.h"
#include "window/version_label.h"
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

struct AboutState {
  const AboutBoxSettings& settings;
  int dpi = USER_DEFAULT_SCREEN_DPI;
  HFONT font = nullptr;
  HFONT linkFont = nullptr;
  HICON icon = nullptr;
  bool ownsIcon = false;  // the program's own, not the system's shared one
  HWND link = nullptr;
};

// The design, at 96 DPI: the client area and the panel.
constexpr int kClientWidth = 298;
constexpr int kClientHeight = 213;
constexpr RECT kPanel{8, 8, 8 + 281, 8 + 161};

HWND AddControl(HWND box, const AboutState& s, const wchar_t* kind, const std::string& text, DWORD style, int id,
                int x, int y, int width, int height, HFONT font) {
  const HWND control = CreateWindowExW(0, kind, platform::Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                                       Scaled(x, s.dpi), Scaled(y, s.dpi), Scaled(width, s.dpi),
                                       Scaled(height, s.dpi), box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// The width of the text in the font, in pixels of the 96-DPI design.
int TextWidth(HWND box, HFONT font, const std::string& text, int dpi) {
  const HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return MulDiv(size.cx, USER_DEFAULT_SCREEN_DPI, dpi) + 2;
}

void FormShow(HWND box, const AboutState& s) {
  const platform::FileVersion& v = s.settings.version;
  SetDlgItemTextW(box, kAboutVersionId, platform::Widen(window::VersionLabel(v.major, v.minor, v.release, v.build)).c_str());
}

void BuildBox(HWND box, AboutState& s) {
  s.dpi = WindowDpi(box);
  s.font = MakeUiFont(s.dpi);
  s.linkFont = MakeUiFont(s.dpi, 16, true);
  SetWindowTextW(box, platform::Widen(window::kAboutCaption).c_str());

  const int px = kPanel.left;
  const int py = kPanel.top;
  const int iconSize = Scaled(64, s.dpi);
  const HWND icon = AddControl(box, s, L"STATIC", "", SS_ICON | SS_REALSIZECONTROL, kAboutIconId, px + 8, py + 8, 64,
                               64, s.font);
  s.icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, iconSize, iconSize, 0));
  s.ownsIcon = s.icon != nullptr;
  if (s.icon == nullptr) {
    s.icon = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, iconSize, iconSize, LR_SHARED));
  }
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(s.icon), 0);
  SetWindowPos(icon, nullptr, Scaled(px + 8, s.dpi), Scaled(py + 8, s.dpi), iconSize, iconSize, SWP_NOZORDER);

  AddControl(box, s, L"STATIC", window::kProductName, SS_LEFT | SS_NOPREFIX, kAboutProductId, px + 88, py + 16,
             281 - 88 - 4, 16, s.font);
  AddControl(box, s, L"STATIC", window::kVersionDesignText, SS_LEFT | SS_NOPREFIX, kAboutVersionId, px + 88, py + 40,
             281 - 88 - 4, 16, s.font);
  AddControl(box, s, L"STATIC", window::kCopyright, SS_LEFT | SS_NOPREFIX, kAboutCopyrightId, px + 8, py + 80, 265, 16,
             s.font);
  const std::string memo = std::string(window::kAboutMemoLines[0]) + "\r\n" + window::kAboutMemoLines[1];
  AddControl(box, s, L"EDIT", memo, ES_MULTILINE | ES_READONLY, kAboutMemoId, px + 8, py + 96, 265, 33, s.font);
  s.link = AddControl(box, s, L"STATIC", window::kMakerAddressCaption, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, kAboutLinkId,
                      px + 8, py + 130, TextWidth(box, s.linkFont, window::kMakerAddressCaption, s.dpi), 20,
                      s.linkFont);
  const HWND ok = AddControl(box, s, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 111, 180, 75, 25, s.font);

  // The client area of the design at this DPI, centred in the work area of the owner's monitor.
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
  const SIZE outer = OuterSize({Scaled(kClientWidth, s.dpi), Scaled(kClientHeight, s.dpi)}, style, exStyle, s.dpi);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(GetWindow(box, GW_OWNER) != nullptr ? GetWindow(box, GW_OWNER) : box,
                                    MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const RECT& work = monitor.rcWork;
  SetWindowPos(box, nullptr, work.left + (work.right - work.left - outer.cx) / 2,
               work.top + (work.bottom - work.top - outer.cy) / 2, outer.cx, outer.cy, SWP_NOZORDER);
  SetFocus(ok);
}

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<AboutState*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      s = reinterpret_cast<AboutState*>(lParam);
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      BuildBox(box, *s);
      FormShow(box, *s);
      if (s->settings.onShown) PostMessageW(box, WM_APP, 0, 0);  // once the box is up
      return FALSE;                                              // the focus is set: OK
    }
    case WM_APP:
      if (s != nullptr && s->settings.onShown) s->settings.onShown(box);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(box, &paint);
      RECT panel{Scaled(kPanel.left, s->dpi), Scaled(kPanel.top, s->dpi), Scaled(kPanel.right, s->dpi),
                 Scaled(kPanel.bottom, s->dpi)};
      DrawEdge(dc, &panel, EDGE_ETCHED, BF_RECT);  // a lowered outer and a raised inner bevel
      EndPaint(box, &paint);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      if (s != nullptr && reinterpret_cast<HWND>(lParam) == s->link) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      return FALSE;
    case WM_SETCURSOR:
      if (s != nullptr && reinterpret_cast<HWND>(wParam) == s->link) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        SetWindowLongPtrW(box, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(box, LOWORD(wParam));
        return TRUE;
      }
      if (LOWORD(wParam) == kAboutLinkId && HIWORD(wParam) == STN_CLICKED) {
        if (s->settings.openUrl) s->settings.openUrl(window::kMakerAddress);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (s != nullptr) {
        DeleteObject(s->font);
        DeleteObject(s->linkFont);
        if (s->ownsIcon) DestroyIcon(s->icon);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowAboutBox(HWND owner, const AboutBoxSettings& settings) {
  EmptyDialogTemplate dialog{};
  dialog.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog.head.cx = 200;
  dialog.head.cy = 140;
  AboutState state{settings};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.head, owner, &AboutProc, reinterpret_cast<LPARAM>(&state));
}

}  // namespace qb::winapp

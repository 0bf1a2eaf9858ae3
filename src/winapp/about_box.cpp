#include "winapp/about_box.h"

#include <algorithm>
#include <string>

#include "platform/win_text.h"
#include "winapp/dialog_box.h"
#include "winapp/dpi.h"
#include "winapp/window_layout.h"
#include "window/version_label.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

struct AboutState {
  const AboutBoxSettings& settings;
  int dpi = USER_DEFAULT_SCREEN_DPI;
  OwnedFont font{};
  OwnedFont linkFont{};
  HICON icon = nullptr;
  bool ownsIcon = false;  // the program's own, not the system's shared one
  HWND link = nullptr;
  RECT panel{};  // in pixels of the box's DPI
};

// The design, at 96 DPI: the client area and the panel. Texts taller than their room in the
// design (a larger font, another DPI) push what is below them down, and the box grows.
constexpr int kClientWidth = 298;
constexpr int kClientHeight = 213;
constexpr RECT kPanel{8, 8, 8 + 281, 8 + 161};

void FormShow(HWND box, const AboutState& s) {
  const platform::FileVersion& v = s.settings.version;
  SetDlgItemTextW(
      box, kAboutVersionId,
      platform::Widen(window::VersionLabel(v.major, v.minor, v.release, v.build)).c_str());
}

void BuildBox(HWND box, AboutState& s) {
  s.dpi = WindowDpi(box);
  s.font.reset(MakeUiFont(s.dpi));
  s.linkFont.reset(MakeUiFont(s.dpi, 16, true));
  const HFONT font = s.font.get();
  SetWindowTextW(box, platform::Widen(window::kAboutCaption).c_str());
  const auto px = [&s](int length) { return Scaled(length, s.dpi); };

  const int left = px(kPanel.left);
  const int top = px(kPanel.top);
  const int iconSize = px(64);
  const HWND icon = AddDialogControl(
      box, L"STATIC", "", SS_ICON | SS_REALSIZECONTROL, kAboutIconId,
      RECT{left + px(8), top + px(8), left + px(8) + iconSize, top + px(8) + iconSize}, font);
  s.icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         iconSize, iconSize, 0));
  s.ownsIcon = s.icon != nullptr;
  if (s.icon == nullptr) {
    s.icon = static_cast<HICON>(
        LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, iconSize, iconSize, LR_SHARED));
  }
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(s.icon), 0);
  SetWindowPos(icon, nullptr, left + px(8), top + px(8), iconSize, iconSize, SWP_NOZORDER);

  // Each text at its place of the design or below the one above it, as tall as its lines.
  int bottom = 0;
  const auto text = [&](const char* content, int id, int x, int y, int width, DWORD style,
                        int least = 0) {
    RECT r{left + px(x), std::max(top + px(y), bottom), left + px(x + width), 0};
    r.bottom =
        r.top + std::max(px(least),
                         static_cast<int>(DialogTextSize(box, font, content, r.right - r.left).cy));
    bottom = r.bottom;
    return AddDialogControl(box, L"STATIC", content, style | SS_NOPREFIX, id, r, font);
  };
  text(window::kProductName, kAboutProductId, 88, 16, 281 - 88 - 4, SS_LEFT);
  text(window::kVersionDesignText, kAboutVersionId, 88, 40, 281 - 88 - 4, SS_LEFT);
  bottom = std::max(bottom, top + px(72));  // below the icon
  text(window::kCopyright, kAboutCopyrightId, 8, 80, 265, SS_LEFT);
  // The paragraph in a borderless box, wrapped to its width less a few pixels for the box's own
  // breaking of lines.
  RECT memo{left + px(8), std::max(top + px(96), bottom), left + px(8 + 265), 0};
  memo.bottom =
      memo.top +
      std::max(
          px(33),
          static_cast<int>(
              DialogTextSize(box, font, window::kAboutMemo, memo.right - memo.left - px(6)).cy));
  const HWND memoBox = AddDialogControl(box, L"EDIT", window::kAboutMemo,
                                        ES_MULTILINE | ES_READONLY, kAboutMemoId, memo, font);
  SendMessageW(memoBox, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  bottom = memo.bottom + px(1);
  const SIZE link = DialogTextSize(box, s.linkFont.get(), window::kMakerAddressCaption);
  const RECT linkRect{
      left + px(8), std::max(top + px(130), bottom), left + px(8) + link.cx + 2,
      std::max(top + px(130), bottom) + std::max(px(20), static_cast<int>(link.cy))};
  s.link =
      AddDialogControl(box, L"STATIC", window::kMakerAddressCaption,
                       SS_LEFT | SS_NOPREFIX | SS_NOTIFY, kAboutLinkId, linkRect, s.linkFont.get());

  s.panel =
      RECT{left, top, px(kPanel.right), std::max<LONG>(px(kPanel.bottom), linkRect.bottom + px(8))};
  const int grown = s.panel.bottom - px(kPanel.bottom);
  const HWND ok =
      AddDialogControl(box, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
                       RECT{px(111), px(180) + grown, px(111 + 75), px(180 + 25) + grown}, font);

  // The client area of the design at this DPI, centred in the work area of the owner's monitor.
  PlaceDialog(box, {px(kClientWidth), px(kClientHeight) + grown}, s.dpi);
  SetFocus(ok);
}

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = DialogState<AboutState>(box, message, lParam);
  switch (message) {
    case WM_INITDIALOG: {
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
      RECT panel = s->panel;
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
      if (s != nullptr && s->ownsIcon) DestroyIcon(s->icon);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowAboutBox(HWND owner, const AboutBoxSettings& settings) {
  AboutState state{settings};
  ShowControllessDialog(owner, &AboutProc, &state);
}

}  // namespace qb::winapp

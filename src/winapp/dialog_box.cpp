/*
 * Opens modal dialogs from an in-memory template without controls and helps their procedures fill
 * them. During WM_INITDIALOG a procedure can measure its texts, add its controls in pixels and
 * then size the box to fit. The state given at opening arrives as that message's lParam.
 */
#include "winapp/dialog_box.h"

#include "platform/win_text.h"
#include "winapp/dpi.h"

namespace qb::winapp {

namespace {

// A dialog without controls: they are made when it opens, in pixels of the monitor's DPI.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE head;
  // These three words must follow the header directly: zeros mean no menu, the standard dialog
  // class and an empty title.
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

}  // namespace

// Returns only after the dialog ends, so the state may live on the caller's stack.
INT_PTR ShowControllessDialog(HWND owner, DLGPROC procedure, void* state) {
  EmptyDialogTemplate dialog{};
  dialog.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog.head.cx = 200;  // in dialog units; the procedure sizes the box as it opens
  dialog.head.cy = 140;
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.head, owner, procedure,
                                 reinterpret_cast<LPARAM>(state));
}

HWND AddDialogControl(HWND box, const wchar_t* kind, const std::string& text, DWORD style, int id,
                      const RECT& r, HFONT font, DWORD exStyle) {
  const HWND control = CreateWindowExW(
      exStyle, kind, platform::Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
      r.right - r.left, r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  // The control does not own the font; the caller keeps it alive as long as the control uses it.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// A positive width wraps the text at words; zero or less measures it unwrapped.
SIZE DialogTextSize(HWND box, HFONT font, const std::string& text, int width) {
  const HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::Widen(text);
  RECT r{0, 0, width > 0 ? width : 1, 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void PlaceDialog(HWND box, SIZE client, int dpi) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
  const SIZE outer = OuterSize(client, style, exStyle, dpi);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  const HWND owner = GetWindow(box, GW_OWNER);
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : box, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const RECT& work = monitor.rcWork;
  // Adding the work area's origin keeps the box on that monitor: from 1920 to 3840, a box 400 wide
  // starts at 2680.
  SetWindowPos(box, nullptr, work.left + (work.right - work.left - outer.cx) / 2,
               work.top + (work.bottom - work.top - outer.cy) / 2, outer.cx, outer.cy,
               SWP_NOZORDER);
}

}  // namespace qb::winapp

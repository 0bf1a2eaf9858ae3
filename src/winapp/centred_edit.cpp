#include "winapp/centred_edit.h"

#include <commctrl.h>

#include <algorithm>

namespace qb::winapp {

namespace {

constexpr UINT_PTR kSubclassId = 0x51B0;

// The height of one line of the box's font, with the box's own margin above and below it.
int LineHeight(HWND edit) {
  const HDC dc = GetDC(edit);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  return metrics.tmHeight + 2;
}

// The room left above the line once the frame has its share.
int TopRoom(HWND edit, const RECT& client) {
  return std::max(0, static_cast<int>(client.bottom - client.top - LineHeight(edit)) / 2);
}

// The bands above and below the line, in the background the box paints its text on.
void PaintBands(HWND edit) {
  RECT window, client;
  GetWindowRect(edit, &window);
  GetClientRect(edit, &client);
  MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  const HWND parent = GetParent(edit);
  const HDC dc = GetWindowDC(edit);
  const bool readOnly = (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0;
  HBRUSH brush = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                   reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
  if (brush == nullptr) brush = GetSysColorBrush(readOnly ? COLOR_BTNFACE : COLOR_WINDOW);
  // The frame's edge is as wide at the top and bottom as at the sides.
  const LONG edge = client.left;
  const LONG height = window.bottom - window.top;
  const RECT above{client.left, edge, client.right, client.top};
  const RECT below{client.left, client.bottom, client.right, height - edge};
  FillRect(dc, &above, brush);
  FillRect(dc, &below, brush);
  ReleaseDC(edit, dc);
}

LRESULT CALLBACK CentredEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      RECT& client = wParam != 0 ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                 : *reinterpret_cast<RECT*>(lParam);
      const int room = TopRoom(edit, client);
      client.top += room;
      client.bottom = std::max(client.top, client.bottom - room);
      return result;
    }
    case WM_NCPAINT: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      PaintBands(edit);
      return result;
    }
    case WM_SETFONT: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, &CentredEditProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void CentreTextVertically(HWND edit) {
  SetWindowSubclass(edit, &CentredEditProc, kSubclassId, 0);
  SetWindowPos(edit, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace qb::winapp

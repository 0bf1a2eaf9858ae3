/*
 * Turns a window into a DPI, and a DPI into a font or an outer window size. Two user32 functions
 * are looked up by name, once each, and kept in function-local statics; where one is missing or
 * fails, a system-wide call answers instead. SystemDpi is both WindowDpi's fallback and the base
 * from which MakeUiFont rescales the system font.
 */
#include "winapp/dpi.h"

#include "winapp/window_layout.h"

namespace qb::winapp {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Fn>
Fn User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// Falls back to 96 rather than return 0 or less, since MakeUiFont divides by the result.
int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

int WindowDpi(HWND window) {
  static const GetDpiForWindowFn forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow != nullptr && window != nullptr) {
    const UINT dpi = forWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

HFONT MakeUiFont(int dpi, int pixelHeight, bool underline) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW font{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    font = metrics.lfMessageFont;
    // The system gives it at the system's DPI; the window's monitor may have another.
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
  } else {
    font.lfHeight = -Scaled(12, dpi);
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
  }
  // A negative height asks for the character height, without the internal leading a positive one
  // would include.
  if (pixelHeight > 0) font.lfHeight = -Scaled(pixelHeight, dpi);
  font.lfUnderline = underline ? TRUE : FALSE;
  return CreateFontIndirectW(&font);
}

SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, int dpi) {
  static const AdjustForDpiFn adjust = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  // The frame pushes left and top below zero, so the outer size is the difference of the edges,
  // not right and bottom.
  RECT r{0, 0, client.cx, client.cy};
  if (adjust == nullptr || !adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace qb::winapp

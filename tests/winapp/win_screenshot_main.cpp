// Makes the README's picture of the Windows window after a run: starts the window in a work
// folder whose Quillbox5\Data holds a store (tools/screenshot-windows.sh copies the repository's
// examples/store there), presses Go, copies the window from the screen and writes it as a PNG
// file with the converter's own encoder.
// Usage: qb5to7-win-screenshot WORK_DIR OUTPUT.png (under Wine on an X display:
// tools/screenshot-windows.sh).
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/clock.h"
#include "common/guid.h"
#include "image/images.h"
#include "images/png_bytes.h"
#include "platform/codepage.h"
#include "platform/command_line.h"
#include "platform/fs.h"
#include "platform/system.h"
#include "platform/win_text.h"
#include "winapp/dialogs.h"
#include "winapp/main_window.h"

namespace {

// Handles the window's messages for a while, so that it is painted.
void Wait(qb::winapp::MainWindow& window, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    qb::winapp::PumpPendingMessages(window);
    Sleep(20);
  }
}

// The window as the screen shows it, frame and title included, in top-down RGB rows.
qb::image::Bitmap Grab(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  qb::image::Bitmap shot;
  shot.width = r.right - r.left;
  shot.height = r.bottom - r.top;
  shot.bitsPerPixel = 24;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shot.width;
  info.bmiHeader.biHeight = -shot.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, shot.width, shot.height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const auto* bgrx = static_cast<const std::uint8_t*>(bits);
  const std::size_t pixels =
      static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height);
  shot.pixels.resize(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    shot.pixels[i * 3] = bgrx[i * 4 + 2];
    shot.pixels[i * 3 + 1] = bgrx[i * 4 + 1];
    shot.pixels[i * 3 + 2] = bgrx[i * 4];
  }
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

}  // namespace

int main(int argc, char** argv) {
  qb::platform::Utf8Arguments arguments(argc, argv);
  if (arguments.Count() != 3) {
    std::fprintf(stderr, "usage: qb5to7-win-screenshot WORK_DIR OUTPUT.png\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::string work = std::string(arguments.Values()[1]) + "\\";
  const std::string output = arguments.Values()[2];
  const std::string store = work + "Quillbox5\\Data\\";
  const std::string documents = work + "Documents";
  qb::platform::MakeDirectories(documents + "\\Quillbox_Export");

  qb::FixedClock clock{qb::CivilTime{2025, 6, 14, 10, 30, 0, 0},
                       qb::TimeZoneBias{-60, 0, -60, qb::TimeZoneBias::State::Standard}};
  const std::unique_ptr<qb::GuidSource> guids = qb::MakeRandomGuidSource();
  const qb::platform::AnsiCodePage codePage{"WINDOWS-1252"};
  qb::platform::ClipboardFormats formats;
  qb::winapp::SystemDialogs dialogs;
  qb::winapp::WindowServices services{
      qb::window::ModelServices{
          clock,
          *guids,
          codePage,
          formats,
          work + "importlog.txt",
          [store] {
            return qb::platform::DataDirectorySetting{
                store, qb::platform::SettingSource::Registry, "the screenshot's store", {}};
          },
          [documents]() -> const std::string& { return documents; },  // copied by each caller
          "OFFICE",
          "",
          {},
          {},
          {},
          {},
          {},
          {}},
      dialogs,
      qb::platform::FileVersion{1, 0, 0, 1},
      {}};
  qb::winapp::MainWindow window(services);
  window.Show(SW_SHOWNORMAL);
  Wait(window, 500);
  SendMessageW(window.Control(qb::winapp::kGoId), BM_CLICK, 0, 0);
  // The check before the run, then the run, off the window's thread and in its messages.
  while (window.Model().CheckInProgress() || window.Model().RunInProgress()) Wait(window, 20);
  Wait(window, 500);

  const qb::image::Bitmap shot = Grab(window.Handle());
  const std::vector<std::uint8_t> png = qb::test::PngBytes(shot, 1);
  std::ofstream out(qb::platform::Widen(output).c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::printf("%s %dx%d\n", output.c_str(), shot.width, shot.height);
  return out ? 0 : 1;
}

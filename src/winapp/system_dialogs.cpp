// The message boxes, the about box and the shell's "open" of SystemDialogs; the file dialogs are
// in file_dialogs.cpp.
#include <windows.h>
#include <shellapi.h>

#include "platform/win_text.h"
#include "winapp/about_box.h"
#include "winapp/dialogs.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

int Box(HWND owner, const std::string& text, const char* title, UINT type) {
  return MessageBoxW(owner, platform::Widen(text).c_str(), platform::Widen(title).c_str(), type | MB_SETFOREGROUND);
}

void Open(HWND owner, const std::string& target) {
  ShellExecuteW(owner, L"open", platform::Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void SystemDialogs::Warning(HWND owner, const std::string& text) { Box(owner, text, "Warning", MB_OK | MB_ICONWARNING); }

void SystemDialogs::Message(HWND owner, const std::string& text) { Box(owner, text, window::kApplicationTitle, MB_OK); }

void SystemDialogs::Error(HWND owner, const std::string& text) { Box(owner, text, "Error", MB_OK | MB_ICONERROR); }

bool SystemDialogs::Question(HWND owner, const std::string& text) {
  return Box(owner, text, window::kApplicationTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void SystemDialogs::About(HWND owner, const platform::FileVersion& version) {
  AboutBoxSettings settings;
  settings.version = version;
  settings.openUrl = [this, owner](const std::string& address) { OpenUrl(owner, address); };
  ShowAboutBox(owner, settings);
}

void SystemDialogs::OpenFolder(HWND owner, const std::string& folder) { Open(owner, folder); }

void SystemDialogs::OpenUrl(HWND owner, const std::string& address) { Open(owner, address); }

}  // namespace qb::winapp

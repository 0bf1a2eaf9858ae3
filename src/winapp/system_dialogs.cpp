// The message boxes, the about box, the loss report's dialog and the shell's "open" of
// SystemDialogs; the file dialogs are in file_dialogs.cpp.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/win_text.h"
#include "winapp/about_box.h"
#include "winapp/dialogs.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

int Box(HWND owner, const std::string& text, const char* title, UINT type) {
  return MessageBoxW(owner, platform::Widen(text).c_str(), platform::Widen(title).c_str(),
                     type | MB_SETFOREGROUND);
}

bool Open(HWND owner, const std::string& target) {
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
      owner, L"open", platform::Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;  // the shell's codes of failure are 32 and below
}

// The Explorer's window of the file's folder with the file selected (COM is initialized).
bool OpenAndSelect(const std::string& file) {
  PIDLIST_ABSOLUTE item = ILCreateFromPathW(platform::Widen(file).c_str());
  if (item == nullptr) return false;
  const HRESULT hr = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
  ILFree(item);
  return SUCCEEDED(hr);
}

}  // namespace

void SystemDialogs::Warning(HWND owner, const std::string& text) {
  Box(owner, text, "Warning", MB_OK | MB_ICONWARNING);
}

void SystemDialogs::Message(HWND owner, const std::string& text) {
  Box(owner, text, window::kApplicationTitle, MB_OK);
}

void SystemDialogs::Error(HWND owner, const std::string& text) {
  Box(owner, text, "Error", MB_OK | MB_ICONERROR);
}

bool SystemDialogs::Question(HWND owner, const std::string& text) {
  return Box(owner, text, window::kApplicationTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
         IDYES;
}

void SystemDialogs::About(HWND owner, const platform::FileVersion& version) {
  AboutBoxSettings settings;
  settings.version = version;
  settings.openUrl = [this, owner](const std::string& address) { OpenUrl(owner, address); };
  ShowAboutBox(owner, settings);
}

void SystemDialogs::LossReport(HWND owner, const LossReportBoxSettings& settings) {
  ShowLossReportBox(owner, settings);
}

// Where selecting fails (the file gone, a shell without it), the folder alone.
bool SystemDialogs::OpenFolder(HWND owner, const std::string& folder, const std::string& file) {
  if (!file.empty() && OpenAndSelect(file)) return true;
  return Open(owner, folder);
}

void SystemDialogs::OpenUrl(HWND owner, const std::string& address) { (void)Open(owner, address); }

}  // namespace qb::winapp

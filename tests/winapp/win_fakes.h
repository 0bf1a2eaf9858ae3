// The user of the Windows window, played by the tests: dialogs that record what they were asked
// and answer as told, the services of a window that starts in a folder of its own, and the
// messages a user's clicks, typing and drops send to the controls.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/guid.h"
#include "fixtures/temp_dir.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/settings_remembered.h"
#include "platform/system.h"
#include "platform/win_text.h"
#include "winapp/dialogs.h"
#include "winapp/main_window.h"

namespace qb::winapp::testing {

class FakeDialogs final : public Dialogs {
 public:
  std::vector<std::string> warnings, messages, errors, questions, folderStarts, openedFolders,
      selectedFiles, openedUrls;
  bool folderOpens = true;  // false: the shell opens no folder
  std::vector<window::SaveFileRequest> saveRequests;
  std::vector<platform::FileVersion> abouts;
  std::vector<LossReportBoxSettings> lossReports;
  struct Asked {
    std::string text;
    std::vector<std::string> answers;  // the buttons, or the list's lines
  };
  std::vector<Asked> choices, lists;

  // The answers; by default every dialog is cancelled and every question answered No.
  std::function<bool(const std::string&)> answerQuestion = [](const std::string&) { return false; };
  std::function<std::optional<std::string>()> answerFolder = [] { return std::nullopt; };
  std::function<std::optional<std::string>()> answerSave = [] { return std::nullopt; };
  // What the user does in the loss report's dialog (its settings as the window gave them).
  std::function<void(const LossReportBoxSettings&)> inLossReport =
      [](const LossReportBoxSettings&) {};
  std::function<std::optional<std::size_t>(const Asked&)> answerChoice = [](const Asked&) {
    return std::optional<std::size_t>();
  };
  std::function<std::optional<std::size_t>(const Asked&)> answerList = [](const Asked&) {
    return std::optional<std::size_t>();
  };

  void Warning(HWND, const std::string& text) override { warnings.push_back(text); }
  void Message(HWND, const std::string& text) override { messages.push_back(text); }
  void Error(HWND, const std::string& text) override { errors.push_back(text); }
  bool Question(HWND, const std::string& text) override {
    questions.push_back(text);
    return answerQuestion(text);
  }
  std::optional<std::size_t> Choice(HWND, const std::string& text,
                                    const std::vector<std::string>& answers) override {
    choices.push_back({text, answers});
    return answerChoice(choices.back());
  }
  std::optional<std::size_t> PickFromList(HWND, const std::string& headline,
                                          const std::vector<std::string>& lines) override {
    lists.push_back({headline, lines});
    return answerList(lists.back());
  }
  std::optional<std::string> SelectFolder(HWND, const std::string& start) override {
    folderStarts.push_back(start);
    return answerFolder();
  }
  std::optional<std::string> SaveFile(HWND, const window::SaveFileRequest& request) override {
    saveRequests.push_back(request);
    return answerSave();
  }
  void About(HWND, const platform::FileVersion& version) override { abouts.push_back(version); }
  void LossReport(HWND, const LossReportBoxSettings& settings) override {
    lossReports.push_back(settings);
    inLossReport(settings);
  }
  bool OpenFolder(HWND, const std::string& folder, const std::string& file) override {
    openedFolders.push_back(folder);
    selectedFiles.push_back(file);
    return folderOpens;
  }
  void OpenUrl(HWND, const std::string& address) override { openedUrls.push_back(address); }
};

// 14:05 on 3 March 2007, on a computer named OFFICE.
inline CivilTime TestNow() { return CivilTime{2007, 3, 3, 14, 5, 0, 0}; }

// A folder of the test's own holding Documents and the import log; nothing is read from the
// registry, and the folders a written export leaves are kept in `kept`, the check option in
// `checkExportKept`.
struct TestHome {
  fixtures::TempDir home;
  FixedClock clock{TestNow(), TimeZoneBias{-60, 0, -60, TimeZoneBias::State::Standard}};
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  FakeDialogs dialogs;
  std::vector<platform::RememberedFolders> kept;
  bool checkExportKept = false;  // the check option as kept
  WindowServices services{
      window::ModelServices{clock,
                            guids,
                            codePage,
                            formats,
                            home / "importlog.txt",
                            [] { return platform::DataDirectorySetting{}; },  // nothing saved
                            [this] { return Documents(); },
                            "OFFICE",
                            "",
                            [] { return platform::RememberedFolders{}; },
                            [this](const platform::RememberedFolders& f) {
                              kept.push_back(f);
                              return true;
                            },
                            {},
                            [this] { return checkExportKept; },
                            [this](bool on) {
                              checkExportKept = on;
                              return true;
                            },
                            [this] { return SearchPlaces(); }},
      dialogs,
      platform::FileVersion{1, 0, 2, 4},
      {}};

  TestHome() { platform::MakeDirectories(Documents()); }
  std::string Documents() const { return home / "Documents"; }
  // Find searches the home of the test only.
  std::vector<platform::StorePlace> SearchPlaces() const { return {{home.Dir(), 8}}; }
};

inline std::wstring WideText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::string Text(HWND control) { return platform::Narrow(WideText(control)); }

// The rows of a list (the log box), as the list gives their text to whoever asks.
inline std::vector<std::string> Lines(HWND list) {
  std::vector<std::string> lines;
  const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(&item));
    text.resize(static_cast<std::size_t>(length));
    lines.push_back(platform::Narrow(text));
  }
  return lines;
}

inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// A key pressed and let go through the system's input, as a keyboard gives it: it goes to the
// control that has the focus when it is read, as a system key when none has it. With alt, Alt is
// held down around it, with control Ctrl. The key waits in the queue until a message loop reads it.
inline void PressKey(WORD key, bool alt = false, bool control = false, bool shift = false) {
  std::vector<INPUT> inputs;
  const auto add = [&inputs](WORD vk, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  if (alt) add(VK_MENU, 0);
  if (control) add(VK_CONTROL, 0);
  if (shift) add(VK_SHIFT, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
  if (control) add(VK_CONTROL, KEYEVENTF_KEYUP);
  if (alt) add(VK_MENU, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A click of the right mouse button at the point of the screen, the pointer moved there first.
inline void RightClickAt(POINT at) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3]{};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dx = MulDiv(at.x, 65535, width - 1);
  inputs[0].mi.dy = MulDiv(at.y, 65535, height - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

// The text on the clipboard, "(none)" when it holds none or cannot be opened.
inline std::string ClipboardText(HWND owner) {
  std::string text = "(none)";
  if (OpenClipboard(owner)) {
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data != nullptr) {
      text = platform::Narrow(static_cast<const wchar_t*>(GlobalLock(data)));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  return text;
}

// A window that only gets messages, of a class of the name and procedure given, with the owner
// of its messages kept in its user data.
inline HWND MessageWindow(const wchar_t* className, WNDPROC procedure, void* owner) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = procedure;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = className;
  RegisterClassW(&kind);
  const HWND window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      kind.hInstance, nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

// Keys pressed in the next popup menu that opens, as a user picks an item: the menu keeps the
// thread in a loop of its own while it is open, which handles the thread's timers, so a timer
// looks for the menu every 10 ms (for 5 s at most), notes its items and presses the keys.
class MenuKeys {
 public:
  struct Item {
    std::string text;
    bool grayed = false;
    bool operator==(const Item&) const = default;
  };

  explicit MenuKeys(std::string keys) : keys_(std::move(keys)) {
    window_ = MessageWindow(L"qb5to7.TestMenuKeys", &MenuKeys::Procedure, this);
    SetTimer(window_, 1, 10, nullptr);
  }
  ~MenuKeys() { DestroyWindow(window_); }
  MenuKeys(const MenuKeys&) = delete;
  MenuKeys& operator=(const MenuKeys&) = delete;

  // The items of the menu the keys went to; none: no menu opened.
  const std::vector<Item>& Items() const { return items_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MenuKeys*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && self != nullptr) {
      self->Look();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void Look() {
    const HWND popup = FindWindowW(L"#32768", nullptr);  // the class of the system's menus
    if (popup == nullptr || !IsWindowVisible(popup)) {
      if (++looks_ >= 500) KillTimer(window_, 1);
      return;
    }
    KillTimer(window_, 1);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
      wchar_t text[256] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
      items_.push_back(
          Item{platform::Narrow(text),
               (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0});
    }
    for (const char c : keys_) PressKey(static_cast<WORD>(c));
  }

  std::string keys_;
  HWND window_ = nullptr;
  int looks_ = 0;
  std::vector<Item> items_;
};

// Whether the list shows its last row whole within its client area.
inline bool LastLineInView(HWND list) {
  const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  if (count <= 0) return false;
  RECT row{};
  row.left = LVIR_BOUNDS;
  if (SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                   reinterpret_cast<LPARAM>(&row)) == 0)
    return false;
  RECT client;
  GetClientRect(list, &client);
  return row.top >= client.top && row.bottom <= client.bottom;
}

// Letters and digits pressed one after another.
inline void PressKeys(const std::string& keys) {
  for (const char c : keys) {
    PressKey(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
}

// Text set as if typed: the box tells its window it changed.
inline void Type(HWND box, const std::string& text) {
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(platform::Widen(text).c_str()));
}

// The files of a drop, as the shell hands them over (the window frees them).
inline HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::wstring names;
  for (const std::string& p : paths) names += platform::Widen(p) + L'\0';
  names += L'\0';
  const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
              names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// Actions posted to the thread's queue, carried out when a message loop (the run's own among
// them) next handles its messages: what a user does while the store is read.
class PostedActions {
 public:
  PostedActions() {
    window_ = MessageWindow(L"qb5to7.TestActions", &PostedActions::Procedure, this);
  }
  ~PostedActions() { DestroyWindow(window_); }
  PostedActions(const PostedActions&) = delete;
  PostedActions& operator=(const PostedActions&) = delete;

  void Post(std::function<void()> action) { PostWhen({}, std::move(action)); }
  // The action waits until `when` holds (during a run, say), looked at again on a timer, whose
  // message comes only when no other is waiting, so it holds back no input.
  void PostWhen(std::function<bool()> when, std::function<void()> action) {
    actions_.push_back(std::move(action));
    whens_.push_back(std::move(when));
    PostMessageW(window_, WM_APP, 0, 0);
  }
  int Done() const { return done_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PostedActions*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if ((message == WM_APP || message == WM_TIMER) && self != nullptr &&
        self->done_ < static_cast<int>(self->actions_.size())) {
      const auto& when = self->whens_[static_cast<std::size_t>(self->done_)];
      if (when && !when()) {
        SetTimer(window, 1, USER_TIMER_MINIMUM, nullptr);
        return 0;
      }
      KillTimer(window, 1);
      self->actions_[static_cast<std::size_t>(self->done_++)]();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::vector<std::function<void()>> actions_;
  std::vector<std::function<bool()>> whens_;
  int done_ = 0;
};

// After Go: handles the window's messages until the check before the run, the run and the check
// of its export have ended (or the window has closed), at most 30 seconds.
inline void WaitForGo(MainWindow& w) {
  const ULONGLONG until = GetTickCount64() + 30000;
  while ((w.Model().CheckInProgress() || w.Model().RunInProgress()) && GetTickCount64() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpPendingMessages(w);
  }
}
inline void ClickGo(MainWindow& w) {
  Click(w.Control(kGoId));
  WaitForGo(w);
}

}  // namespace qb::winapp::testing

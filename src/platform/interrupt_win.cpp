#include <windows.h>

#include <string>
#include <thread>

#include "platform/interrupt.h"
#include "platform/interrupt_state.h"

namespace qb::platform {

void WriteStandardErrorNow(const std::string& text) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The console calls its control handler on a thread of its own and hands it nothing but the kind
// of event. The handler finds the watcher through event objects named after the process and the
// kind, so no state of the program is kept outside the watcher.
namespace {

// The kinds of event and the signal numbers they stand for: Ctrl-C (SIGINT), Ctrl-Break
// (SIGBREAK), and the console's close, the user's log-off or the system's shutdown (as a hang-up).
struct Kind {
  const char* name;
  int signal;
};
constexpr Kind kKinds[] = {{"c", 2}, {"break", 21}, {"close", 1}};

std::string EventName(const Kind& kind) {
  return "Local\\qb5to7-interrupt-" + std::string(kind.name) + "-" +
         std::to_string(GetCurrentProcessId());
}

BOOL WINAPI OnConsoleControl(DWORD control) {
  const bool closing =
      control == CTRL_CLOSE_EVENT || control == CTRL_LOGOFF_EVENT || control == CTRL_SHUTDOWN_EVENT;
  const Kind* kind = control == CTRL_C_EVENT       ? &kKinds[0]
                     : control == CTRL_BREAK_EVENT ? &kKinds[1]
                     : closing                     ? &kKinds[2]
                                                   : nullptr;
  if (kind == nullptr) return FALSE;
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName(*kind).c_str());
  if (event == nullptr) return FALSE;  // no watcher: the default handling ends the process
  SetEvent(event);
  CloseHandle(event);
  // The system ends the process as soon as the handler of a close returns: it waits here while
  // the run stops (the watcher's deadline ends the process well before the system's own).
  if (closing) Sleep(10000);
  return TRUE;
}

}  // namespace

struct InterruptWatcher::Impl : InterruptState {
  HANDLE events[3] = {nullptr, nullptr, nullptr};
  HANDLE stop = nullptr;
  std::thread watcher;

  void Watch() {
    const HANDLE handles[4] = {stop, events[0], events[1], events[2]};
    ULONGLONG deadline = 0;
    for (;;) {
      DWORD wait = 50;
      if (deadline != 0) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) EndNow();
        wait = static_cast<DWORD>(deadline - now);
      }
      const DWORD got = WaitForMultipleObjects(4, handles, FALSE, wait);
      if (got == WAIT_OBJECT_0 || got == WAIT_FAILED) return;
      if (got > WAIT_OBJECT_0 && got < WAIT_OBJECT_0 + 4) {
        if (deadline != 0) EndNow();  // a second one
        Take(kKinds[got - WAIT_OBJECT_0 - 1].signal);
      }
      if (signal.load() != 0 && deadline == 0) deadline = GetTickCount64() + kGraceMilliseconds;
    }
  }
};

InterruptWatcher::InterruptWatcher(std::atomic<bool>& flag, FilesLeftBehind* leftBehind)
    : impl_(std::make_unique<Impl>()) {
  impl_->flag = &flag;
  impl_->leftBehind = leftBehind;
  for (int i = 0; i < 3; ++i)
    impl_->events[i] = CreateEventA(nullptr, FALSE, FALSE, EventName(kKinds[i]).c_str());
  impl_->stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (const HANDLE h : impl_->events) {
    if (h == nullptr) return;  // interrupts end the process
  }
  if (impl_->stop == nullptr) return;
  impl_->watcher = std::thread([this] { impl_->Watch(); });
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptWatcher::~InterruptWatcher() {
  if (impl_->watcher.joinable()) {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    SetEvent(impl_->stop);
    impl_->watcher.join();
  }
  for (const HANDLE h : impl_->events) {
    if (h != nullptr) CloseHandle(h);
  }
  if (impl_->stop != nullptr) CloseHandle(impl_->stop);
}

void InterruptWatcher::Request(int signal) { impl_->Take(signal); }

void InterruptWatcher::SetStopMessage(std::string text) { impl_->stopMessage = std::move(text); }

void InterruptWatcher::TellStop(const std::function<void()>& tell) {
  if (!impl_->ClaimTelling()) return;
  tell();
  impl_->told.store(InterruptState::kTold);
}

int InterruptWatcher::Signal() const { return impl_->signal.load(); }

}  // namespace qb::platform

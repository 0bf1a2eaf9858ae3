#include <windows.h>

#include <string>
#include <thread>

#include "platform/interrupt.h"

namespace qb::platform {

// The console calls its control handler on a thread of its own and hands it nothing but the kind
// of event. The handler finds the watcher through an event object named after the process, so no
// state of the program is kept outside the watcher.
namespace {

std::string InterruptEventName() { return "Local\\qb5to7-interrupt-" + std::to_string(GetCurrentProcessId()); }

BOOL WINAPI OnConsoleControl(DWORD kind) {
  if (kind != CTRL_C_EVENT && kind != CTRL_BREAK_EVENT) return FALSE;
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, InterruptEventName().c_str());
  if (event == nullptr) return FALSE;  // no watcher: the default handling ends the process
  SetEvent(event);
  CloseHandle(event);
  return TRUE;
}

}  // namespace

struct InterruptWatcher::Impl {
  HANDLE interrupt = nullptr;
  HANDLE stop = nullptr;
  std::thread watcher;
};

InterruptWatcher::InterruptWatcher(std::atomic<bool>& flag) : impl_(std::make_unique<Impl>()) {
  impl_->interrupt = CreateEventA(nullptr, FALSE, FALSE, InterruptEventName().c_str());
  impl_->stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (impl_->interrupt == nullptr || impl_->stop == nullptr) return;  // interrupts end the process
  impl_->watcher = std::thread([this, &flag] {
    const HANDLE handles[2] = {impl_->stop, impl_->interrupt};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) flag.store(true);
  });
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptWatcher::~InterruptWatcher() {
  if (impl_->watcher.joinable()) {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    SetEvent(impl_->stop);
    impl_->watcher.join();
  }
  if (impl_->interrupt != nullptr) CloseHandle(impl_->interrupt);
  if (impl_->stop != nullptr) CloseHandle(impl_->stop);
}

}  // namespace qb::platform

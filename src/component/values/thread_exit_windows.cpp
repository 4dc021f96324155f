#include <windows.h>

#include <utility>
#include <vector>

#include "component/values/thread_exit.h"

namespace lorvane {

namespace {

using ExitCallbacks = std::vector<std::pair<void (*)(void*), void*>>;

void NTAPI RunExitCallbacks(void* data) {
  auto* callbacks = static_cast<ExitCallbacks*>(data);
  if (callbacks == nullptr) return;
  while (!callbacks->empty()) {
    const auto [callback, argument] = callbacks->back();
    callbacks->pop_back();
    callback(argument);
  }
  delete callbacks;
}

// The thread's list lives in a fiber-local slot, whose callback Windows runs as the
// thread ends.
DWORD Slot() {
  static const DWORD slot = FlsAlloc(&RunExitCallbacks);
  return slot;
}

}  // namespace

void AtThreadExit(void (*callback)(void* argument), void* argument) {
  const DWORD slot = Slot();
  auto* callbacks = static_cast<ExitCallbacks*>(FlsGetValue(slot));
  if (callbacks == nullptr) {
    callbacks = new ExitCallbacks;
    FlsSetValue(slot, callbacks);
  }
  callbacks->emplace_back(callback, argument);
}

}  // namespace lorvane

#include <utility>
#include <vector>

#include "component/values/thread_exit.h"

namespace lorvane {

namespace {

// Set once the thread's callbacks have run: what is registered later (by a destructor at
// the very end) is never run, as the list is gone. Trivially destructible, so that it
// can be read to the end.
thread_local bool g_finished = false;

struct ExitCallbacks {
  std::vector<std::pair<void (*)(void*), void*>> callbacks;
  ~ExitCallbacks() {
    while (!callbacks.empty()) {
      const auto [callback, argument] = callbacks.back();
      callbacks.pop_back();
      callback(argument);
    }
    g_finished = true;
  }
};

}  // namespace

void AtThreadExit(void (*callback)(void* argument), void* argument) {
  if (g_finished) return;
  thread_local ExitCallbacks at_exit;  // destroyed at the thread's end
  at_exit.callbacks.emplace_back(callback, argument);
}

}  // namespace lorvane

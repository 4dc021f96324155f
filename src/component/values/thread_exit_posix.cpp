#include <utility>
#include <vector>

#include "component/values/thread_exit.h"

namespace lorvane {

namespace {

struct ExitCallbacks {
  std::vector<std::pair<void (*)(void*), void*>> callbacks;
  ~ExitCallbacks() {
    while (!callbacks.empty()) {
      const auto [callback, argument] = callbacks.back();
      callbacks.pop_back();
      callback(argument);
    }
  }
};

}  // namespace

void AtThreadExit(void (*callback)(void* argument), void* argument) {
  thread_local ExitCallbacks at_exit;  // destroyed at the thread's end
  at_exit.callbacks.emplace_back(callback, argument);
}

}  // namespace lorvane

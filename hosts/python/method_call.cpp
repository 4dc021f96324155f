/*
 * Makes a thread's component instance at its first request and lends out a plain pointer to it; a
 * failed creation stores nothing, so the thread's next request tries again.
 */
#include "method_call.h"

#include <memory>

#include "hosting/instance.h"
#include "component/values/thread_state.h"

namespace lorvane::python {

namespace {

// The thread's instance, released with the thread.
struct ThreadComponent {
  std::unique_ptr<clsLorvane> instance;
};

}  // namespace

Outcome<clsLorvane*> ThreadInstance() {
  ThreadComponent& thread = ThreadState<ThreadComponent>();
  if (!thread.instance) {
    auto created = CreateInstance();
    if (!created.ok()) return created.failure();
    thread.instance = std::move(*created);
  }
  return thread.instance.get();
}

}  // namespace lorvane::python

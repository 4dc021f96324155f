// The hidden form of each thread: it carries Timer1, whose tick runs the Insert Function
// registration, and the retry count of that registration. It is never shown; it lives
// as long as its thread. The host's event loop drives Timer1 of the form of the thread
// that created the component's instances (see timer.h), on that thread.
#pragma once

#include <cstdint>

#include "platform/spreadsheet_host.h"
#include "component/values/thread_state.h"
#include "ui/timer.h"

namespace lorvane::ui {

class GraphicsForm {
 public:
  // The form of the calling thread, created and loaded on first use.
  static GraphicsForm& ForThisThread();

  GraphicsForm(const GraphicsForm&) = delete;  // its timer's tick refers to the form
  GraphicsForm& operator=(const GraphicsForm&) = delete;

  Timer& timer1() { return timer1_; }
  int16_t retry_count() const { return retry_count_; }
  void set_retry_count(int16_t count) { retry_count_ = count; }

  // The hosts that the registration attaches through: those of the instance that armed
  // the timer last (a copy, so that the tick never outlives them).
  const platform::HostRegistry& hosts() const { return hosts_; }
  void set_hosts(const platform::HostRegistry& hosts) { hosts_ = hosts; }

 private:
  friend GraphicsForm* thread_state_detail::Make<GraphicsForm>();  // ForThisThread's maker
  GraphicsForm();

  Timer timer1_;
  int16_t retry_count_ = 0;
  platform::HostRegistry hosts_;
};

// Steps 1 and 2 of creating a component instance: the form of this thread, its timer
// enabled and set to 500 ms, so that its first tick runs the registration through
// `hosts`.
void ArmRegistrationTimer(const platform::HostRegistry& hosts = platform::HostRegistry::Process());

}  // namespace lorvane::ui

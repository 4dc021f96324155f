#include "ui/graphics_form.h"

#include "component/values/thread_state.h"
#include "ui/function_registration.h"

namespace lorvane::ui {

GraphicsForm::GraphicsForm() : hosts_(platform::HostRegistry::Process()) {
  timer1_.set_on_tick([this] { RegistrationTick(*this); });
}

// Per thread, as the timer's ticks come from the event loop of the thread that armed it.
GraphicsForm& GraphicsForm::ForThisThread() { return ThreadState<GraphicsForm>(); }

void ArmRegistrationTimer(const platform::HostRegistry& hosts) {
  GraphicsForm& form = GraphicsForm::ForThisThread();
  form.set_hosts(hosts);
  form.timer1().set_enabled(true);
  form.timer1().set_interval_ms(500);
}

}  // namespace lorvane::ui

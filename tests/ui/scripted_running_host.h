// A running host whose answers a test scripts, and a clock that the test advances: what
// the registration tests drive the hidden form's timer with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "component/values/failure.h"
#include "platform/builtin_host.h"
#include "platform/spreadsheet_host.h"
#include "ui/graphics_form.h"

namespace lorvane::testing {

class ScriptedRunningHost final : public platform::RunningHost {
 public:
  std::vector<platform::AddInInfo> add_ins = {{u"lorvane.xla", true}};
  // Failures to answer with; nothing when the call succeeds.
  std::function<std::optional<Failure>()> fail_add_ins = [] { return std::nullopt; };
  std::function<std::optional<Failure>(int call)> fail_macro_options = [](int) { return std::nullopt; };

  // Every call in order: "DisplayAlerts=0", "ScreenUpdating=1", "AddIns", "MacroOptions".
  std::vector<std::string> calls;
  std::vector<std::vector<WorksheetValue>> macro_options;  // the arguments of each call
  bool display_alerts = true;
  bool screen_updating = true;

  Status SetDisplayAlerts(bool on) override {
    calls.push_back(std::string("DisplayAlerts=") + (on ? "1" : "0"));
    display_alerts = on;
    return Ok();
  }
  Status SetScreenUpdating(bool on) override {
    calls.push_back(std::string("ScreenUpdating=") + (on ? "1" : "0"));
    screen_updating = on;
    return Ok();
  }
  Outcome<std::vector<platform::AddInInfo>> AddIns() override {
    calls.push_back("AddIns");
    if (auto failure = fail_add_ins()) return *failure;
    return add_ins;
  }
  Status MacroOptions(std::span<const WorksheetValue> arguments) override {
    calls.push_back("MacroOptions");
    macro_options.emplace_back(arguments.begin(), arguments.end());
    if (auto failure = fail_macro_options(static_cast<int>(macro_options.size()) - 1)) return *failure;
    return Ok();
  }
};

// The test's clock, and the hosts that the timer's ticks attach through: each attach is
// recorded with the clock's time and answered by `attach` (the scripted host by default).
struct RegistrationBench {
  int64_t now_ms = 0;
  std::vector<int64_t> attach_times_ms;
  std::shared_ptr<ScriptedRunningHost> host = std::make_shared<ScriptedRunningHost>();
  std::function<Outcome<std::shared_ptr<platform::RunningHost>>()> attach = [this] {
    return Outcome<std::shared_ptr<platform::RunningHost>>(std::shared_ptr<platform::RunningHost>(host));
  };

  platform::HostRegistry Hosts() {
    platform::HostRegistry hosts;
    platform::RegisterBuiltinHost(hosts);
    hosts.RegisterRunningHost(platform::kRunningHostClassName, [this] {
      attach_times_ms.push_back(now_ms);
      return attach();
    });
    return hosts;
  }

  // Advances the clock in steps of 100 ms, letting the form's timer tick on the way.
  void Advance(int64_t total_ms) {
    for (int64_t passed = 0; passed < total_ms; passed += 100) {
      now_ms += 100;
      ui::GraphicsForm::ForThisThread().timer1().Elapse(std::chrono::milliseconds(100));
    }
  }
};

inline Failure FailureNumbered(int32_t number) {
  return MakeFailure(static_cast<FailureCode>(number), u"scripted failure");
}

// The hidden form and its retry count belong to a thread; a fresh thread gives a fresh
// form, as a newly started host would have.
template <class Body>
void OnFreshThread(Body body) {
  std::thread thread(body);
  thread.join();
}

}  // namespace lorvane::testing

#include "ui/function_registration.h"

#include <array>
#include <limits>
#include <memory>

#include "component/method_table.h"
#include "component/registration_table.h"
#include "component/values/utf.h"
#include "platform/spreadsheet_host.h"
#include "ui/graphics_form.h"

namespace lorvane::ui {

namespace {

using platform::RunningHost;

// Both settings back on, when a host is attached; a failure here changes nothing more.
void SwitchSettingsOn(RunningHost* host) {
  if (host == nullptr) return;
  (void)host->SetDisplayAlerts(true);
  (void)host->SetScreenUpdating(true);
}

bool AddInInstalled(const std::vector<platform::AddInInfo>& add_ins) {
  bool present = false;
  for (const platform::AddInInfo& add_in : add_ins)  // the walk goes to the end
    if (add_in.name == kAddInFileName && add_in.installed) present = true;
  return present;
}

// The seven arguments of MacroOptions: reference, description, four omitted menu and
// shortcut settings, category.
std::array<WorksheetValue, 7> MacroOptionsArguments(const RegistrationRow& row) {
  const WorksheetValue omitted = WorksheetValue::Missing();
  return {WorksheetValue::Text(MacroReference(row)), WorksheetValue::Text(Utf8ToUtf16(row.description)),
          omitted, omitted, omitted, omitted,
          WorksheetValue::Text(std::u16string(kInsertFunctionCategory))};
}

// Registers every row; a failing row is skipped and the rest still go.
void RegisterRows(RunningHost& host) {
  for (const RegistrationRow& row : RegistrationTable()) {
    std::array<WorksheetValue, 7> arguments = MacroOptionsArguments(row);
    (void)host.MacroOptions(arguments);
  }
}

// The steps under the tick's trap: attach, quiet the host, look for the add-in. A
// failure here decides between retrying and stopping; `host` keeps what was attached.
Status AttachAndFindAddIn(const platform::HostRegistry& hosts, std::shared_ptr<RunningHost>& host,
                          bool& add_in_present) {
  LV_ASSIGN(host, hosts.Attach(platform::kRunningHostClassName));
  if (!host) return MakeFailure(FailureCode::kNoHost, u"No running host to attach to");
  LV_TRY(host->SetDisplayAlerts(false));
  LV_TRY(host->SetScreenUpdating(false));
  LV_ASSIGN(std::vector<platform::AddInInfo> add_ins, host->AddIns());
  add_in_present = AddInInstalled(add_ins);
  if (!add_in_present) {
    LV_TRY(host->SetDisplayAlerts(true));
    LV_TRY(host->SetScreenUpdating(true));
  }
  return Ok();
}

void OnTickFailure(GraphicsForm& form, const Failure& failure, RunningHost* host) {
  Timer& timer = form.timer1();
  if (!IsRetryable(failure)) {
    timer.set_enabled(false);
    SwitchSettingsOn(host);
    return;
  }
  // The count is a 16-bit number that is never reset; it stops at its largest value
  // rather than wrapping round to a negative count after very many instances.
  if (form.retry_count() < std::numeric_limits<int16_t>::max())
    form.set_retry_count(static_cast<int16_t>(form.retry_count() + 1));
  timer.set_enabled(true);
  if (form.retry_count() >= kSlowRetriesFrom) timer.set_interval_ms(kSlowRetryIntervalMs);
  if (form.retry_count() >= kGiveUpAtRetry) {
    timer.set_enabled(false);
    SwitchSettingsOn(host);
  }
  // While retrying, the settings stay as the failed tick left them.
}

}  // namespace

bool IsRetryable(const Failure& failure) {
  return failure.code == FailureCode::kNoHost || failure.code == FailureCode::kHostBusy ||
         failure.code == FailureCode::kHostNotReady;
}

void RegistrationTick(GraphicsForm& form) {
  form.timer1().set_enabled(false);
  std::shared_ptr<RunningHost> host;
  bool add_in_present = false;
  Status attempt = AttachAndFindAddIn(form.hosts(), host, add_in_present);
  if (!attempt.ok()) {
    OnTickFailure(form, attempt.failure(), host.get());
    return;
  }
  if (!add_in_present) return;  // the settings are back on, the timer stays off
  RegisterRows(*host);
  SwitchSettingsOn(host.get());
}

int RunPendingRegistration() {
  // Each tick either ends the work or raises the retry count, which stops the work at
  // kGiveUpAtRetry, so this bound is never the one that ends it.
  return RunTicksUntilStopped(GraphicsForm::ForThisThread().timer1(), kGiveUpAtRetry + 1);
}

}  // namespace lorvane::ui

// The ports that ask Windows itself: the user's decimal separator, and what happens
// when no spreadsheet application is registered or running.
#include <string>

#include "check_support.h"
#include "component/values/conversions.h"
#include "filters/locale_decimal_separator.h"
#include "hosting/automation_instance.h"
#include "platform/windows/automation_host.h"
#include "ui/graphics_form.h"

namespace lorvane::checks {

// `expected`: the separator that the test set in the user's settings.
void DecimalSeparatorChecks(wchar_t expected) {
  char answer[8] = {};
  const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, answer, sizeof answer);
  Check(length >= 2 && static_cast<unsigned char>(answer[0]) == expected,
        std::string("Windows gives the decimal separator set (") + answer + ")");
  Outcome<char16_t> separator = LocaleDecimalSeparator();
  Check(separator.ok() && *separator == expected, "the filters' decimal separator is the user's");
  Outcome<std::u16string> text = ToText(WorksheetValue::Number(1.5));
  const std::u16string want = std::u16string(u"1") + static_cast<char16_t>(expected) + u"5";
  Check(text.ok() && *text == want, "a number becomes text with the user's separator");
  Outcome<double> number = ParseNumberText(want);
  Check(number.ok() && *number == 1.5, "a number text in the user's form reads back");
}

// Run with no application registered under the class names.
void NoHostChecks() {
  Outcome<std::unique_ptr<clsLorvane>> instance = CreateAutomationInstance();
  Check(!instance.ok() && instance.failure().code == FailureCode::kNoHost,
        "creating an instance without a registered application fails with 429");
  // The registered component, as a script's CreateObject makes it: no object, and the
  // automation error 429 ("ActiveX component can't create object").
  CLSID clsid{};
  IDispatch* component = nullptr;
  const HRESULT made = SUCCEEDED(CLSIDFromProgID(L"Lorvane.clsLorvane", &clsid))
                           ? CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                              reinterpret_cast<void**>(&component))
                           : E_FAIL;
  Check(made == MAKE_HRESULT(SEVERITY_ERROR, 0x0A, 429) && component == nullptr,
        "creating the registered component without an application fails with 429");
  if (component != nullptr) component->Release();

  Outcome<std::shared_ptr<platform::RunningHost>> running =
      platform::windows::AttachRunningHost(platform::kRunningHostClassName);
  Check(!running.ok() && running.failure().code == FailureCode::kNoHost,
        "attaching without a running application fails with 429");

  // The failed creation had armed the timer first; its ticks find no host and retry
  // until the retry count reaches 42 (started near it here), switching nothing on.
  ui::GraphicsForm& form = ui::GraphicsForm::ForThisThread();
  form.set_retry_count(39);
  Check(form.timer1().enabled(), "the failed creation armed the registration timer");
  const bool ended = PumpMessagesUntil([&] { return !form.timer1().enabled(); }, 60000);
  Check(ended && form.retry_count() == 42, "the ticks retry while no host runs and stop at the 42nd");
}

}  // namespace lorvane::checks

#include "check_support.h"

#include <vector>

#include "component/values/utf.h"

namespace lorvane::checks {

namespace {
int checks = 0;
int failures = 0;
}  // namespace

using platform::windows::ComRef;
using platform::windows::OwnedVariant;

bool Check(bool passed, const std::string& what) {
  ++checks;
  if (!passed) {
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
  }
  return passed;
}

int Summary(const char* name) {
  if (failures == 0) {
    std::printf("%s: all %d checks passed\n", name, checks);
    return 0;
  }
  std::printf("%s: %d of %d checks failed\n", name, failures, checks);
  return 1;
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD limit_ms) {
  const ULONGLONG give_up = GetTickCount64() + limit_ms;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= give_up) return false;
    // Sleeps at most 100 ms even when no message arrives, so that done, which may depend on time
    // or on another process, is asked again. With 250 ms left it waits up to 100, with 40 left up
    // to 40.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(give_up - now, 100)),
                              QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

void PumpMessagesFor(DWORD ms) {
  const ULONGLONG until = GetTickCount64() + ms;
  // The limit lies a second past the moment awaited, so that the condition ends the loop and not
  // the guard.
  PumpMessagesUntil([until] { return GetTickCount64() >= until; }, ms + 1000);
}

Outcome<ComRef<IDispatch>> StandinApplication() {
  CLSID clsid{};
  HRESULT found = CLSIDFromProgID(L"Excel.Application", &clsid);
  if (FAILED(found)) return platform::windows::AutomationFailure(found, nullptr, u"The stand-in's class");
  ComRef<IDispatch> application;
  HRESULT made = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(application.Receive()));
  if (FAILED(made)) return platform::windows::AutomationFailure(made, nullptr, u"Starting the stand-in");
  return application;
}

Outcome<OwnedVariant> CallStandin(IDispatch& application, const wchar_t* member,
                                  std::initializer_list<WorksheetValue> arguments, WORD flags) {
  std::vector<OwnedVariant> variants;
  for (const WorksheetValue& argument : arguments) {
    LV_ASSIGN(OwnedVariant variant, platform::windows::ToArgument(argument));
    variants.push_back(std::move(variant));
  }
  return platform::windows::CallMember(application, member, flags, variants);
}

std::vector<std::wstring> StandinLog(IDispatch& application) {
  std::vector<std::wstring> lines;
  Outcome<OwnedVariant> log = CallStandin(application, L"StandinLog", {}, DISPATCH_PROPERTYGET);
  if (!log || log->get().vt != VT_BSTR) return lines;
  const std::wstring text(log->get().bstrVal, SysStringLen(log->get().bstrVal));
  std::size_t start = 0;
  // Takes only lines closed by a newline: "a\nb\n" gives a and b, while text after the last
  // newline is left out.
  for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string Narrow(std::wstring_view text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

}  // namespace lorvane::checks

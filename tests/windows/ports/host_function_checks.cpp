// The right-to-left functions through the stand-in application's WorksheetFunction,
// reached late-bound through IDispatch, against the same calls through the built-in host
// in this process: the same results and the same arguments written back, for a table of
// calls with texts, numbers, non-ASCII text, omitted arguments and failing ones. A host
// that is busy during a call gives the function's failure result, and the instance
// answers the next call.
#include <string>
#include <vector>

#include "check_support.h"
#include "component/values/conversions.h"
#include "component/values/utf.h"
#include "hosting/automation_instance.h"
#include "hosting/call.h"
#include "hosting/instance.h"

namespace lorvane::checks {

namespace {

struct HostCall {
  const char* method;
  std::vector<WorksheetValue> arguments;  // padded with Missing by the call path
};

WorksheetValue T(std::u16string text) { return WorksheetValue::Text(std::move(text)); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
const WorksheetValue kOmitted = WorksheetValue::Missing();

std::vector<HostCall> Calls() {
  return {
      {"lvFINDR", {T(u"o"), T(u"one two four")}},
      {"lvFINDR", {T(u"o"), T(u"one two four"), N(3)}},
      {"lvFINDR", {T(u"O"), T(u"one two four")}},        // FIND is case-sensitive: not found
      {"lvFINDR", {T(u"\u00e9"), T(u"caf\u00e9 \u00e9t\u00e9")}},
      {"lvFINDR", {T(u""), T(u"abc")}},
      {"lvSEARCHR", {T(u"O"), T(u"one two four")}},
      {"lvSEARCHR", {T(u"t?o"), T(u"one two four two")}},  // SEARCH's wildcards
      {"lvSEARCHR", {T(u"x"), T(u"abc"), kOmitted}},
      {"lvSEARCHR", {T(u"b"), T(u"abc"), N(9)}},          // beyond the end: an error value
      {"lvREPLACER", {T(u"abcdef"), N(2), N(3), T(u"XY")}},
      {"lvREPLACER", {T(u"abcdef"), N(0), N(1), T(u"X")}},
      {"lvMIDR", {T(u"abcdef"), N(2), N(3)}},
      {"lvSUBSTITUTER", {T(u"a-b-c-d"), T(u"-"), T(u"+")}},
      {"lvSUBSTITUTER", {T(u"a-b-c-d"), T(u"-"), T(u"+"), N(2)}},
      {"lvSUBSTITUTER", {T(u"a-b-c-d"), T(u"-"), T(u"+"), N(0)}},  // instance 0: an error value
      {"lvSUBSTITUTER", {T(u"\u65e5\u672c\u65e5"), T(u"\u65e5"), T(u"x"), kOmitted}},
  };
}

std::string Shown(const Outcome<WorksheetValue>& result) {
  if (!result) return "failure " + std::to_string(static_cast<int>(result.failure().code));
  Outcome<std::u16string> text = ToText(*result);
  return text ? Utf16ToUtf8(*text) : "(a value without text)";
}

std::string Shown(const std::vector<WorksheetValue>& arguments) {
  std::string shown;
  for (const WorksheetValue& argument : arguments) {
    Outcome<std::u16string> text = argument.is_missing() ? Outcome<std::u16string>(u"<omitted>") : ToText(argument);
    shown += (text ? Utf16ToUtf8(*text) : "?") + ";";
  }
  return shown;
}

}  // namespace

void HostFunctionChecks() {
  Outcome<platform::windows::ComRef<IDispatch>> application = StandinApplication();
  if (!Check(application.ok(), "the stand-in application starts")) return;
  (void)CallStandin(**application, L"StandinClearLog", {});
  Outcome<std::unique_ptr<clsLorvane>> through_host = CreateAutomationInstance();
  Outcome<std::unique_ptr<clsLorvane>> in_process = CreateInstance();
  if (!Check(through_host.ok() && in_process.ok(), "both instances are created")) return;

  for (const HostCall& call : Calls()) {
    std::vector<WorksheetValue> remote_args = call.arguments;
    std::vector<WorksheetValue> local_args = call.arguments;
    Outcome<WorksheetValue> remote = CallFunction(**through_host, call.method, remote_args);
    Outcome<WorksheetValue> local = CallFunction(**in_process, call.method, local_args);
    const bool same = remote.ok() == local.ok() && (!remote.ok() || *remote == *local) && remote_args == local_args;
    Check(same, std::string(call.method) + "(" + Shown(call.arguments) + "): through the host " + Shown(remote) +
                    " [" + Shown(remote_args) + "], in process " + Shown(local) + " [" + Shown(local_args) + "]");
  }
  int host_calls = 0;
  for (const std::wstring& line : StandinLog(**application)) host_calls += line == L"WorksheetFunction" ? 1 : 0;
  int calls_of_host_functions = 0;  // lvMIDR needs none of the host's functions
  for (const HostCall& call : Calls()) calls_of_host_functions += std::string_view(call.method) != "lvMIDR" ? 1 : 0;
  Check(host_calls == calls_of_host_functions, "every call reached the stand-in's WorksheetFunction (" +
                                                            std::to_string(host_calls) + " times)");

  // A busy host during a call: the trap's result, and the next call is answered.
  (void)CallStandin(**application, L"StandinFail", {T(u"WorksheetFunction"), N(50290), N(1)});
  std::vector<WorksheetValue> busy_args = {T(u"b"), T(u"abc")};
  Outcome<WorksheetValue> busy = CallFunction(**through_host, "lvFINDR", busy_args);
  Check(busy.ok() && busy->is_text() && busy->text() == u"#VALUE!", "a busy host gives lvFINDR's failure result: " +
                                                                         Shown(busy));
  std::vector<WorksheetValue> next_args = {T(u"b"), T(u"abc")};
  Outcome<WorksheetValue> next = CallFunction(**through_host, "lvFINDR", next_args);
  Check(next.ok() && next->is_number() && next->number() == 2, "the next call is answered: " + Shown(next));
  (void)CallStandin(**application, L"Quit", {});
}

}  // namespace lorvane::checks

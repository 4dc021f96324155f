// The Insert Function registration against the stand-in application: a table of cases,
// each run by a new component instance whose hidden form's window timer drives the ticks
// through this thread's message loop, as a spreadsheet's own loop would.
#include <string>
#include <vector>

#include "check_support.h"
#include "component/registration_table.h"
#include "component/values/utf.h"
#include "hosting/automation_instance.h"
#include "hosting/call.h"
#include "ui/graphics_form.h"

namespace lorvane::checks {

namespace {

struct PlannedFailure {
  const wchar_t* operation;
  int number;
  int count;
};

struct RegistrationCase {
  const char* name;
  const wchar_t* add_ins;                 // as StandinSetAddIns takes them
  std::vector<PlannedFailure> failures;   // what the stand-in raises first
  int16_t retries_before;                 // the retry count that the form has already
  int16_t retries_after;                  // ... and has when the work has ended
  // Holds complete lines, with the rows written out by RowLines, because RunCase compares the log
  // element by element.
  std::vector<std::wstring> expected_log; // "ROWS" stands for the 23 MacroOptions lines
  int instances = 1;                      // created one after the other
};

// The 23 MacroOptions lines that a complete registration records, in table order: the
// reference, the description, four omitted arguments, the category.
std::vector<std::wstring> RowLines(int skip_row) {
  // A line has eight fields divided by tabs. A skip_row that matches no row, such as the 0 that
  // Complete passes by default, keeps the whole table; RowLines(1) leaves out row 1.
  std::vector<std::wstring> lines;
  for (const RegistrationRow& row : RegistrationTable()) {
    if (row.row == skip_row) continue;
    const std::u16string reference = MacroReference(row);
    const std::u16string description = Utf8ToUtf16(row.description);
    std::wstring line = L"MacroOptions\t" + std::wstring(reference.begin(), reference.end()) + L"\t" +
                        std::wstring(description.begin(), description.end());
    for (int i = 0; i < 4; ++i) line += L"\t<omitted>";
    lines.push_back(line + L"\tlorvane");
  }
  return lines;
}

// Both settings change in this order, DisplayAlerts first. A failure at DisplayAlerts therefore
// leaves no line of this pair, while one at AddIns comes after both.
const std::vector<std::wstring> kQuiet = {L"DisplayAlerts\tFalse", L"ScreenUpdating\tFalse"};
const std::vector<std::wstring> kBackOn = {L"DisplayAlerts\tTrue", L"ScreenUpdating\tTrue"};

std::vector<std::wstring> Join(std::initializer_list<std::vector<std::wstring>> parts) {
  std::vector<std::wstring> joined;
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// For the full table this makes 28 lines: 2 that switch the settings off, 1 for AddIns, 23 rows
// and 2 that switch the settings on again.
std::vector<std::wstring> Complete(int skip_row = 0) {
  return Join({kQuiet, {L"AddIns"}, RowLines(skip_row), kBackOn});
}

// A retry starts over from the settings, so kQuiet recurs before each failure at AddIns, and
// kBackOn comes only when the work ends. In the case that gives up, the count starts at 40, the
// first failure makes it 41 and the second 42, where the retries stop; five failures are planned,
// so it is the limit that ends the work and not a recovered host. Error 1004 is not retried: at
// AddIns it ends the work, at MacroOptions it costs just that row.
std::vector<RegistrationCase> Cases() {
  return {
      {"installed add-in: 23 rows in order", L"other.xla:1;lorvane.xla:1", {}, 0, 0, Complete()},
      {"a second instance registers again", L"lorvane.xla:1", {}, 0, 0, Join({Complete(), Complete()}), 2},
      {"busy (50290) three times, then registered", L"lorvane.xla:1", {{L"DisplayAlerts", 50290, 3}}, 0, 3,
       Join({{L"fail\t50290\tDisplayAlerts", L"fail\t50290\tDisplayAlerts", L"fail\t50290\tDisplayAlerts"},
             Complete()})},
      {"not ready (40040) while walking the add-ins: settings stay off between retries", L"lorvane.xla:1",
       {{L"AddIns", 40040, 2}}, 0, 2,
       Join({kQuiet, {L"fail\t40040\tAddIns"}, kQuiet, {L"fail\t40040\tAddIns"}, Complete()})},
      {"no host (429) once, then registered", L"lorvane.xla:1", {{L"", 429, 1}}, 0, 1,
       Join({{L"fail\t429\tDisplayAlerts"}, Complete()})},
      {"the 42nd retry gives up and switches the settings on", L"lorvane.xla:1", {{L"AddIns", 50290, 5}}, 40, 42,
       Join({kQuiet, {L"fail\t50290\tAddIns"}, kQuiet, {L"fail\t50290\tAddIns"}, kBackOn})},
      {"another failure (1004) stops at once", L"lorvane.xla:1", {{L"AddIns", 1004, 1}}, 0, 0,
       Join({kQuiet, {L"fail\t1004\tAddIns"}, kBackOn})},
      {"a failing row is skipped, the rest registered", L"lorvane.xla:1", {{L"MacroOptions", 1004, 1}}, 0, 0,
       Join({kQuiet, {L"AddIns", L"fail\t1004\tMacroOptions"}, RowLines(1), kBackOn})},
      {"add-in loaded, not installed: nothing registered", L"lorvane.xla:0", {}, 0, 0,
       Join({kQuiet, {L"AddIns"}, kBackOn})},
      {"add-in under another letter case: nothing registered", L"Lorvane.xla:1", {}, 0, 0,
       Join({kQuiet, {L"AddIns"}, kBackOn})},
      {"no add-ins at all", L"", {}, 0, 0, Join({kQuiet, {L"AddIns"}, kBackOn})},
  };
}

void RunCase(IDispatch& application, const RegistrationCase& test) {
  const std::string name = test.name;
  (void)CallStandin(application, L"StandinClearLog", {});
  const std::u16string add_ins(test.add_ins, test.add_ins + std::wcslen(test.add_ins));
  (void)CallStandin(application, L"StandinSetAddIns", {WorksheetValue::Text(add_ins)});
  for (const PlannedFailure& failure : test.failures) {
    const std::u16string operation(failure.operation, failure.operation + std::wcslen(failure.operation));
    (void)CallStandin(application, L"StandinFail",
                      {WorksheetValue::Text(operation), WorksheetValue::Number(failure.number),
                       WorksheetValue::Number(failure.count)});
  }
  // The thread's form is shared by the cases and by the instances within a case, so the retry
  // count has to be set anew here.
  ui::GraphicsForm& form = ui::GraphicsForm::ForThisThread();
  form.set_retry_count(test.retries_before);
  // An instance is destroyed at the end of its pass, after its registration has ended, so two
  // instances give two complete runs one after the other, 56 lines.
  for (int i = 0; i < test.instances; ++i) {
    Outcome<std::unique_ptr<clsLorvane>> instance = CreateAutomationInstance();
    if (!Check(instance.ok(), name + ": the instance is created")) return;
    Check(form.timer1().enabled() && form.timer1().interval_ms() == 500, name + ": the timer is armed with 500 ms");
    const bool ended = PumpMessagesUntil([&] { return !form.timer1().enabled(); }, 60000);
    Check(ended, name + ": the registration ends");
  }
  Check(form.retry_count() == test.retries_after,
        name + ": retry count " + std::to_string(form.retry_count()) + ", expected " + std::to_string(test.retries_after));
  const std::vector<std::wstring> log = StandinLog(application);
  // The sizes are compared first so that the loop stays inside both lists, and same in its
  // condition stops it at the first difference.
  bool same = log.size() == test.expected_log.size();
  for (std::size_t i = 0; same && i < log.size(); ++i) same = log[i] == test.expected_log[i];
  if (!Check(same, name + ": the stand-in recorded " + std::to_string(log.size()) + " calls, expected " +
                       std::to_string(test.expected_log.size()))) {
    for (std::size_t i = 0; i < std::max(log.size(), test.expected_log.size()); ++i) {
      const std::wstring got = i < log.size() ? log[i] : L"(none)";
      const std::wstring want = i < test.expected_log.size() ? test.expected_log[i] : L"(none)";
      if (got != want) std::printf("  line %zu: got  %s\n           want %s\n", i + 1, Narrow(got).c_str(), Narrow(want).c_str());
    }
  }
}

// A tick that falls due while a worksheet function waits for its host (COM runs the
// message loop meanwhile) comes after the call, not inside it.
void TickAfterAHostCall(IDispatch& application) {
  (void)CallStandin(application, L"StandinClearLog", {});
  (void)CallStandin(application, L"StandinSetAddIns", {WorksheetValue::Text(u"lorvane.xla:1")});
  ui::GraphicsForm& form = ui::GraphicsForm::ForThisThread();
  form.set_retry_count(0);
  Outcome<std::unique_ptr<clsLorvane>> instance = CreateAutomationInstance();
  if (!Check(instance.ok(), "tick after a host call: the instance is created")) return;
  // Three intervals of the timer pass while the host answers.
  (void)CallStandin(application, L"StandinDelay", {WorksheetValue::Number(1500)});
  std::vector<WorksheetValue> args = {WorksheetValue::Text(u"b"), WorksheetValue::Text(u"abc")};
  Outcome<WorksheetValue> found = CallFunction(**instance, "lvFINDR", args);
  Check(found.ok() && found->is_number() && found->number() == 2, "tick after a host call: lvFINDR answers 2");
  const std::vector<std::wstring> during = StandinLog(application);
  // A tick inside the call would have added DisplayAlerts and further lines to the log, and a
  // finished registration would have disabled the timer.
  Check(form.timer1().enabled() && during == std::vector<std::wstring>{L"WorksheetFunction"},
        "tick after a host call: no tick ran during the call (" + std::to_string(during.size()) + " calls logged)");
  // The pumping must come first: the log is read once the timer is off, and should then hold 29
  // lines, the function's call and the 28 of Complete.
  Check(PumpMessagesUntil([&] { return !form.timer1().enabled(); }, 60000) &&
            StandinLog(application) == Join({{L"WorksheetFunction"}, Complete()}),
        "tick after a host call: the registration follows the call");
}

std::string DescriptionOf(const Failure& failure) {
  return Narrow(std::wstring(failure.description.begin(), failure.description.end()));
}

}  // namespace

// The registered component lorvane.dll, created as a spreadsheet's add-in creates it: its
// instance arms the timer of its thread's hidden window, whose tick (from this thread's
// message loop) registers the 23 rows with the stand-in.
void ComponentRegistrationChecks() {
  Outcome<platform::windows::ComRef<IDispatch>> application = StandinApplication();
  if (!Check(application.ok(), "the stand-in application starts")) return;
  (void)CallStandin(**application, L"StandinClearLog", {});
  (void)CallStandin(**application, L"StandinSetAddIns", {WorksheetValue::Text(u"lorvane.xla:1")});
  CLSID clsid{};
  platform::windows::ComRef<IDispatch> component;
  const bool created = SUCCEEDED(CLSIDFromProgID(L"Lorvane.clsLorvane", &clsid)) &&
                       SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                                  reinterpret_cast<void**>(component.Receive())));
  if (!Check(created, "the registered component is created")) return;
  const std::vector<std::wstring> expected = Complete();
  // The component is held only as an IDispatch, so its timer cannot be asked and the length of the
  // log marks the end. Extra lines also end the wait, and the comparison after it then fails on
  // them.
  const bool registered =
      PumpMessagesUntil([&] { return StandinLog(**application).size() >= expected.size(); }, 30000);
  Check(registered && StandinLog(**application) == expected, "the component registers the 23 rows with the stand-in");
  Outcome<platform::windows::OwnedVariant> test = CallStandin(*component, L"lvTEST", {});
  Check(test.ok() && test->get().vt == VT_BSTR &&
            std::wstring_view(test->get().bstrVal) == L"Welcome to lorvane 2.0.2!",
        "the component answers lvTEST");
  // Released while the application still runs and before wmain calls CoUninitialize.
  component = {};
  (void)CallStandin(**application, L"Quit", {});
}

void RegistrationChecks() {
  Outcome<platform::windows::ComRef<IDispatch>> application = StandinApplication();
  if (!Check(application.ok(),
             "the stand-in application starts" + (application.ok() ? "" : ": " + DescriptionOf(application.failure()))))
    return;
  // The cases share one application, which quits only after the last check. RunCase clears the log
  // and sets the add-ins for itself, so an early return from one case does not stop the next.
  for (const RegistrationCase& test : Cases()) RunCase(**application, test);
  TickAfterAHostCall(**application);
  (void)CallStandin(**application, L"Quit", {});
}

}  // namespace lorvane::checks

// Calls per second of the same worksheet calls three ways: in-process through the host
// layer (CallFunction, as every host calls), through the registered component's
// IDispatch::Invoke (late-bound, as a script or VBA without a reference calls), and
// through the interface's table (early-bound). Rounds alternate between the ways; each
// way's median round is printed with its ratio to the in-process one.
//
//   lorvane_com_bench [CALLS_PER_ROUND [ROUNDS]]
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "automation_caller.h"
#include "com_values.h"
#include "component/class_identity.h"
#include "hosting/call.h"
#include "hosting/instance.h"
#include "lorvane_idl.h"

using lorvane::WorksheetValue;

namespace {

// Sorts its own copy, so the caller's list keeps its round order. With 7 rounds it takes index 3,
// the fourth smallest; an even count gives the upper of the two middle values. The list must not
// be empty.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One way of making the call, with the duration of each finished round added to `seconds`.
struct Way {
  const char* name;
  std::function<bool()> call;  // one call; false when it did not give the expected answer
  std::vector<double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  // COM has to be entered on this thread before the component is created through it.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
  auto caller = lorvane::windows::AutomationCaller::Create(std::wstring(lorvane::kProgId));
  auto instance = lorvane::CreateInstance();
  if (!caller.ok() || !instance.ok()) {
    std::fprintf(stderr, "lorvane_com_bench: the component cannot be created\n");
    return 1;
  }
  IDispatch* object = caller->object();
  // Stays null when the object does not offer this interface; the early-bound way is then left out
  // and the other two still run.
  _clsLorvane* table = nullptr;
  object->QueryInterface(__uuidof(_clsLorvane), reinterpret_cast<void**>(&table));
  std::wstring name = L"lvSEARCH";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  // Looked up once, outside the timed rounds, so the late-bound figure holds Invoke alone and not
  // the name lookup.
  object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  const std::u16string text = u"one two three four five six", find = u" ";
  // OLECHAR is a 16-bit unit on Windows, as char16_t is, so the cast keeps the text. Both strings
  // are allocated once and lent to each COM call.
  BSTR text_bstr = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  BSTR find_bstr = SysAllocString(L" ");

  std::vector<Way> ways;
  // Has to stay first: ways[0] is the reference for the ratios below.
  ways.push_back({"in-process CallFunction", [&] {
                    std::vector<WorksheetValue> args = {lorvane::TextValue(text), lorvane::TextValue(find)};
                    auto result = lorvane::CallFunction(**instance, "lvSEARCH", args);
                    // The first space of "one two ..." is character 4, counted from 1.
                    return result.ok() && result->is_number() && result->number() == 4;
                  }, {}});
  ways.push_back({"IDispatch::Invoke", [&] {
                    // These only borrow the shared strings, so they are not cleared: VariantClear
                    // would free text that the next call still needs.
                    VARIANT args[2];
                    args[1].vt = VT_BSTR;  // DISPPARAMS: last argument first
                    args[1].bstrVal = text_bstr;
                    args[0].vt = VT_BSTR;
                    args[0].bstrVal = find_bstr;
                    DISPPARAMS params = {args, nullptr, 2, 0};
                    VARIANT result;
                    VariantInit(&result);
                    const HRESULT called =
                        object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
                    const bool right = called == S_OK && result.vt == VT_R8 && result.dblVal == 4;
                    VariantClear(&result);
                    return right;
                  }, {}});
  if (table != nullptr)
    ways.push_back({"the interface's table", [&] {
                      // An early-bound call has to fill all ten parameters; Automation marks an
                      // optional one as left out with VT_ERROR and DISP_E_PARAMNOTFOUND. The marks
                      // are set again for each call because the call can overwrite them.
                      VARIANT a, b, result, omitted[8];
                      a.vt = VT_BSTR;
                      a.bstrVal = text_bstr;
                      b.vt = VT_BSTR;
                      b.bstrVal = find_bstr;
                      for (VARIANT& one : omitted) {
                        one.vt = VT_ERROR;
                        one.scode = DISP_E_PARAMNOTFOUND;
                      }
                      VariantInit(&result);
                      const HRESULT called = table->lvSEARCH(&a, &b, &omitted[0], &omitted[1], &omitted[2], &omitted[3],
                                                             &omitted[4], &omitted[5], &omitted[6], &omitted[7], &result);
                      const bool right = called == S_OK && result.vt == VT_R8 && result.dblVal == 4;
                      VariantClear(&result);
                      for (VARIANT& one : omitted) VariantClear(&one);  // the defaults written back
                      return right;
                    }, {}});

  for (int round = 0; round < rounds; ++round) {
    for (Way& way : ways) {
      // The time includes the std::function call and the answer check, which all ways share.
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < calls; ++i)
        if (!way.call()) {
          // One wrong answer ends the run before any figures are printed.
          std::fprintf(stderr, "lorvane_com_bench: %s gave a wrong answer\n", way.name);
          return 1;
        }
      way.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  const double reference = Median(ways[0].seconds);
  std::printf("lvSEARCH(\"one two three four five six\", \" \"), %d calls a round, median of %d rounds\n", calls, rounds);
  for (const Way& way : ways) {
    const double median = Median(way.seconds);
    // With 20000 calls, a median of 0.01 s prints 2000000 calls/s; against a reference of 0.005 s
    // the ratio is 2.00, so above 1 means slower.
    std::printf("  %-26s %10.0f calls/s  %5.2f x the in-process time\n", way.name, calls / median, median / reference);
  }
  if (table != nullptr) table->Release();
  SysFreeString(text_bstr);
  SysFreeString(find_bstr);
  return 0;
}

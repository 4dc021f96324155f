// lorvane-com-call: `lorvane call` answered through the registered Windows component.
//
//   lorvane-com-call [call] < CALLS.jsonl
//
// Reads the same JSON lines as `lorvane call` and writes the same answers, but makes
// every call through automation: the component created by its programmatic identifier
// Lorvane.clsLorvane, each method reached by name, each argument a variable passed by
// reference, so that what the component writes back shows in the answer's "args".
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "automation_caller.h"
#include "call_session.h"
#include "component/class_identity.h"
#include "component/values/utf.h"
#include "system_calls.h"

namespace {

constexpr const char* kUsage =
    "usage: lorvane-com-call [call] < CALLS.jsonl\n"
    "Answers `lorvane call` lines (one JSON call a line, one answer a line) through the\n"
    "registered component Lorvane.clsLorvane, called late-bound through IDispatch.\n";

}  // namespace

int main(int argc, char** argv) {
  lorvane::cli::UseBinaryStandardStreams();
  if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "call") != 0)) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::fputs("lorvane-com-call: COM cannot be initialised\n", stderr);
    return 3;
  }
  int status = 3;
  {
    auto caller = lorvane::windows::AutomationCaller::Create(std::wstring(lorvane::kProgId));
    if (!caller.ok()) {
      std::fprintf(stderr, "lorvane-com-call: %s\n", lorvane::Utf16ToUtf8(caller.failure().description).c_str());
    } else {
      status = lorvane::cli::RunCallSession(
          [&](const lorvane::MethodSpec& method, std::vector<lorvane::WorksheetValue>& args) {
            return caller->Call(method, args);
          },
          0, stdout);
    }
  }
  CoUninitialize();
  return status;
}

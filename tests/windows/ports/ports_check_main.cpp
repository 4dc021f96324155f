// lorvane-ports-check.exe: checks of the component's Windows ports, run under Wine by
// the Windows test stage.
//
//   lorvane-ports-check.exe registration      the registration against the stand-in
//   lorvane-ports-check.exe host-functions    the host's functions through the stand-in
//   lorvane-ports-check.exe component         the registered lorvane.dll registers too
//   lorvane-ports-check.exe about SECONDS     the About box, kept on screen SECONDS
//   lorvane-ports-check.exe decimal C         the user's decimal separator is C
//   lorvane-ports-check.exe no-host           no application is registered
//   lorvane-ports-check.exe help-path         lvHelpfilePath from the registration
//
// Prints each failed check and a summary; the exit status is 0 when all passed.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "check_support.h"

namespace lorvane::checks {
void RegistrationChecks();
void HostFunctionChecks();
void ComponentRegistrationChecks();
void AboutChecks(int seconds);
void DecimalSeparatorChecks(wchar_t expected);
void NoHostChecks();
void HelpPathChecks();
}  // namespace lorvane::checks

int wmain(int argc, wchar_t** argv) {
  using namespace lorvane::checks;
  const std::wstring what = argc > 1 ? argv[1] : L"";
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::printf("COM cannot be initialised\n");
    return 1;
  }
  if (what == L"registration") {
    RegistrationChecks();
  } else if (what == L"component") {
    ComponentRegistrationChecks();
  } else if (what == L"host-functions") {
    HostFunctionChecks();
  } else if (what == L"about" && argc > 2) {
    AboutChecks(_wtoi(argv[2]));
  } else if (what == L"decimal" && argc > 2 && argv[2][0] != 0) {
    DecimalSeparatorChecks(argv[2][0]);
  } else if (what == L"no-host") {
    NoHostChecks();
  } else if (what == L"help-path") {
    HelpPathChecks();
  } else {
    std::printf("usage: lorvane-ports-check.exe registration | host-functions | component | about SECONDS | decimal C | no-host | help-path\n");
    return 2;
  }
  const int status = Summary(Narrow(what).c_str());
  CoUninitialize();
  return status;
}

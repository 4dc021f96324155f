#include "ui/windows/shell_opener.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "component/values/utf.h"
#include "ui/windows/about_window.h"

namespace lorvane::ui::windows {

namespace {

class ShellOpener final : public WebAddressOpener {
 public:
  Status Open(std::string_view address) override {
    // Only web addresses: the shell would as readily start a program or open a file.
    if (!IsWebAddress(address)) return InvalidArgument(u"Not a web address");
    const std::u16string units = Utf8ToUtf16(address);
    const std::wstring wide(units.begin(), units.end());
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(ShownAboutWindow(), L"open", wide.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
    // ShellExecuteW answers a number above 32 when it succeeded.
    if (result <= 32) return MakeFailure(FailureCode::kInvalidArgument, u"The shell could not open the address");
    return Ok();
  }
};

}  // namespace

std::unique_ptr<WebAddressOpener> MakeShellOpener() { return std::make_unique<ShellOpener>(); }

}  // namespace lorvane::ui::windows

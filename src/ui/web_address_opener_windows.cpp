// The opener on Windows: the shell's verb "open" on the address (ShellExecuteW), shown
// maximised, with the About box of this thread as the parent window, so that the user's
// web browser opens it. The program name of the Linux opener has no meaning here.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "component/values/utf.h"
#include "ui/web_address_opener.h"
#include "ui/windows/about_window.h"

namespace lorvane::ui {

namespace {

class ShellOpener final : public WebAddressOpener {
 public:
  Status Open(std::string_view address) override {
    // Only web addresses: the shell would as readily start a program or open a file.
    if (!IsWebAddress(address)) return InvalidArgument(u"Not a web address");
    const std::u16string wide = Utf8ToUtf16(address);
    const std::wstring target(wide.begin(), wide.end());
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(windows::ShownAboutWindow(), L"open", target.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
    // ShellExecute answers a number above 32 on success.
    if (result <= 32) return MakeFailure(FailureCode::kInvalidArgument, u"The web address could not be opened");
    return Ok();
  }
};

}  // namespace

std::unique_ptr<WebAddressOpener> MakeSpawningOpener(std::string /*program*/) {
  return std::make_unique<ShellOpener>();
}

}  // namespace lorvane::ui

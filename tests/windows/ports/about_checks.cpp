// The About box on screen: lvABOUT through a component instance shows one modeless
// window with its caption, pictures, link and OK button; a second lvABOUT shows the same
// window; OK unloads it and the next lvABOUT loads it afresh. The window stays up for
// `seconds` so that the test script can take a screenshot.
#include <string>
#include <vector>

#include "check_support.h"
#include "component/values/version.h"
#include "hosting/automation_instance.h"
#include "hosting/call.h"
#include "ui/windows/about_window.h"
#include "ui/web_address_opener.h"

namespace lorvane::checks {

namespace {

constexpr wchar_t kAboutClass[] = L"lorvane.frmAbout";

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK CountIfAbout(HWND window, LPARAM counted) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wstring_view(name) == kAboutClass) ++*reinterpret_cast<int*>(counted);
  return TRUE;
}

int CountAboutWindows() {
  int count = 0;
  EnumWindows(&CountIfAbout, reinterpret_cast<LPARAM>(&count));
  return count;
}

bool CallAbout(clsLorvane& lorvane) {
  std::vector<WorksheetValue> none;
  Outcome<WorksheetValue> shown = lorvane.Call("lvABOUT", none);
  return shown.ok() && shown->is_empty();
}

}  // namespace

void AboutChecks(int seconds) {
  Outcome<std::unique_ptr<clsLorvane>> instance = CreateAutomationInstance();
  if (!Check(instance.ok(), "the instance is created")) return;
  clsLorvane& lorvane = **instance;

  Check(CallAbout(lorvane), "lvABOUT returns nothing, at once");
  const std::u16string caption16 = u"About lorvane " + std::u16string(kVersionText);
  const std::wstring caption(caption16.begin(), caption16.end());
  HWND about = FindWindowW(kAboutClass, caption.c_str());
  if (!Check(about != nullptr, "a window captioned 'About lorvane <version>' is shown")) return;
  Check(IsWindowVisible(about) && GetWindow(about, GW_OWNER) == nullptr, "it is visible and has no owner");

  HWND ok = GetDlgItem(about, ui::windows::kOkButtonId);
  HWND link = GetDlgItem(about, ui::windows::kLinkId);
  HWND title = GetDlgItem(about, ui::windows::kTitlePictureId);
  HWND icon = GetDlgItem(about, ui::windows::kIconPictureId);
  Check(ok != nullptr && TextOf(ok) == L"OK", "cmdOK says OK");
  const std::string address(kWebAddress);
  Check(link != nullptr && Narrow(TextOf(link)) == address, "lblHyperlink shows the web address");
  Check(link != nullptr && (GetWindowLongW(link, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER, "the link is centred");
  Check(title != nullptr && SendMessageW(title, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0,
        "Image1 holds the drawing of the name");
  Check(icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0, "Image2 holds a picture");

  // The link's look, as the form paints it.
  HDC canvas = GetDC(link);
  SendMessageW(about, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas), reinterpret_cast<LPARAM>(link));
  Check(GetTextColor(canvas) == RGB(0, 0, 255), "the link is pure blue");
  ReleaseDC(link, canvas);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)), sizeof font, &font);
  Check(font.lfUnderline != 0, "the link is underlined");

  Check(CallAbout(lorvane) && FindWindowW(kAboutClass, caption.c_str()) == about && CountAboutWindows() == 1,
        "a second lvABOUT shows the same window, no second one");

  PumpMessagesFor(static_cast<DWORD>(seconds) * 1000);  // on screen for the screenshot

  SendMessageW(about, WM_COMMAND, MAKEWPARAM(ui::windows::kOkButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
  Check(!IsWindow(about) && CountAboutWindows() == 0, "OK unloads the box");
  Check(CallAbout(lorvane) && CountAboutWindows() == 1, "the next lvABOUT loads it afresh");
  HWND again = FindWindowW(kAboutClass, caption.c_str());
  SendMessageW(again, WM_CLOSE, 0, 0);
  Check(CountAboutWindows() == 0, "closing it by its title bar unloads it too");

  // The link's opener refuses what is not a web address (the shell would run a program).
  std::unique_ptr<ui::WebAddressOpener> opener = ui::MakeSpawningOpener();
  Check(!opener->Open("C:\\windows\\system32\\notepad.exe").ok() && !opener->Open("file:///c:/").ok(),
        "the opener refuses a program and a file");
}

}  // namespace lorvane::checks

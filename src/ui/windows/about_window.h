// The About box frmAbout as a Win32 window: a modeless top-level window without an
// owner, with the picture Image2 (the information icon), the picture Image1 (the
// product's name drawn in its font), the link lblHyperlink (centred, pure blue, 10
// points, underlined, the hand as the pointer over it) and the button cmdOK. Its clicks
// go to the component's AboutBox; closing it by its title bar counts as OK.
#pragma once

#include <windows.h>

#include "ui/window_toolkit.h"

namespace lorvane::ui::windows {

class Win32WindowToolkit final : public WindowToolkit {
 public:
  Outcome<std::unique_ptr<AboutFormView>> CreateAboutForm(const AboutFormContent& content,
                                                          AboutFormEvents& events) override;
};

// The window of the About box shown on the calling thread; nullptr when none is shown.
// The link opens the web address with it as the parent window.
HWND ShownAboutWindow();

// The controls' identifiers, by which a test finds them in the window.
inline constexpr int kOkButtonId = IDOK;
inline constexpr int kLinkId = 101;
inline constexpr int kTitlePictureId = 102;  // Image1
inline constexpr int kIconPictureId = 103;   // Image2

}  // namespace lorvane::ui::windows

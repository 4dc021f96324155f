// The window toolkit port: what the component needs of a host's toolkit to show its
// About box. A host that has a toolkit (the Calc add-in) installs an implementation
// with InstallWindowToolkit; a host without one (the command line) installs nothing, and
// lvABOUT then fails saying so.
//
// The toolkit builds a modeless form from AboutFormContent and reports its two clicks
// to the AboutFormEvents it was given, on the host's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "component/values/failure.h"

namespace lorvane::ui {

// What the About box shows. The layout and the pictures are the toolkit's choice.
struct AboutFormContent {
  std::u16string caption;      // of the form: "About lorvane " and the version
  std::u16string ok_caption;   // of the button that closes the form: "OK"
  std::u16string product_name; // drawn as the title picture, in `product_name_font`
  std::u16string product_name_font;
  std::u16string link_caption;  // the product's web address, shown as a link
  // The link's look: centred text, pure blue, 10 points, underlined, and a hand as
  // the mouse pointer over it.
  uint32_t link_colour_rgb = 0x0000FF;
  int link_font_points = 10;
  bool link_underlined = true;
  bool link_centred = true;
  bool link_hand_pointer = true;
};

// The clicks that a shown form reports.
class AboutFormEvents {
 public:
  virtual void OnOkClicked() = 0;
  virtual void OnLinkClicked() = 0;

 protected:
  ~AboutFormEvents() = default;
};

// One form made by the toolkit.
class AboutFormView {
 public:
  virtual ~AboutFormView() = default;
  // Shows the form without an owner and without waiting, or brings it to the front
  // when it is shown already.
  virtual Status Show() = 0;
  // Closes the form. The component may call this from inside OnOkClicked; it releases
  // the view only after a later Show or when the thread ends.
  virtual void Close() = 0;
};

class WindowToolkit {
 public:
  virtual ~WindowToolkit() = default;
  // A new, not yet shown form with `content`, reporting to `events` (which outlives it).
  virtual Outcome<std::unique_ptr<AboutFormView>> CreateAboutForm(const AboutFormContent& content,
                                                                   AboutFormEvents& events) = 0;
};

// The toolkit of the process; nullptr (the default) for a host without one.
void InstallWindowToolkit(std::shared_ptr<WindowToolkit> toolkit);
std::shared_ptr<WindowToolkit> InstalledWindowToolkit();

}  // namespace lorvane::ui

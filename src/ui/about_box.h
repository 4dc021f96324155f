// The About box (one per thread): its caption, an OK button that unloads it, and a link
// to the product's web address that opens it in the user's web browser.
//
// The box is modeless: Show returns at once, and calling it while the box is shown
// brings the same form forward instead of making a second one. After OK, the next Show
// loads the form afresh.
#pragma once

#include <memory>
#include <string>

#include "component/values/failure.h"
#include "ui/web_address_opener.h"
#include "ui/window_toolkit.h"

namespace lorvane::ui {

// The content of the box: "About lorvane " and the version, "OK", the web address.
AboutFormContent AboutContent();

class AboutBox final : private AboutFormEvents {
 public:
  // The box of the calling thread.
  static AboutBox& ForThisThread();

  AboutBox();
  AboutBox(const AboutBox&) = delete;  // the shown form reports to this object
  AboutBox& operator=(const AboutBox&) = delete;
  ~AboutBox();

  // Shows the box with the installed toolkit, loading it first when it is not loaded.
  // Fails with kNoWindowToolkit when the host has no toolkit.
  Status Show();
  bool loaded() const { return view_ != nullptr; }

  // Where the link sends the address (the spawning opener by default).
  void set_opener(std::unique_ptr<WebAddressOpener> opener) { opener_ = std::move(opener); }

 private:
  void OnOkClicked() override;
  void OnLinkClicked() override;

  std::unique_ptr<AboutFormView> view_;
  // A view closed from inside its own click, kept until it can no longer be on the stack.
  std::unique_ptr<AboutFormView> closed_view_;
  std::unique_ptr<WebAddressOpener> opener_;
};

}  // namespace lorvane::ui

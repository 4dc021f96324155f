#include "ui/about_box.h"

#include <mutex>

#include "component/values/utf.h"
#include "component/values/version.h"
#include "component/values/thread_state.h"

namespace lorvane::ui {

namespace {

std::mutex toolkit_mutex;
std::shared_ptr<WindowToolkit> installed_toolkit;

}  // namespace

void InstallWindowToolkit(std::shared_ptr<WindowToolkit> toolkit) {
  std::lock_guard lock(toolkit_mutex);
  installed_toolkit = std::move(toolkit);
}

std::shared_ptr<WindowToolkit> InstalledWindowToolkit() {
  std::lock_guard lock(toolkit_mutex);
  return installed_toolkit;
}

AboutFormContent AboutContent() {
  AboutFormContent content;
  content.caption = u"About lorvane " + std::u16string(kVersionText);
  content.ok_caption = u"OK";
  content.product_name = u"lorvane";
  content.product_name_font = u"Courier New";
  content.link_caption = Utf8ToUtf16(kWebAddress);
  return content;
}

// Per thread, as a form belongs to the thread whose event loop shows it.
AboutBox& AboutBox::ForThisThread() { return ThreadState<AboutBox>(); }

AboutBox::AboutBox() : opener_(MakeSpawningOpener()) {}

AboutBox::~AboutBox() = default;

Status AboutBox::Show() {
  closed_view_.reset();
  if (view_ == nullptr) {
    std::shared_ptr<WindowToolkit> toolkit = InstalledWindowToolkit();
    if (toolkit == nullptr)
      return MakeFailure(FailureCode::kNoWindowToolkit,
                         u"This host has no window toolkit, so the About box cannot be shown");
    LV_ASSIGN(view_, toolkit->CreateAboutForm(AboutContent(), *this));
    if (view_ == nullptr) return MakeFailure(FailureCode::kNoWindowToolkit, u"The About box could not be made");
  }
  Status shown = view_->Show();
  if (!shown.ok()) view_.reset();  // a form that cannot be shown is not kept loaded
  return shown;
}

void AboutBox::OnOkClicked() {
  if (view_ == nullptr) return;
  view_->Close();
  closed_view_ = std::move(view_);
}

void AboutBox::OnLinkClicked() {
  // The opener's result is not shown: a browser that does not start changes nothing.
  if (opener_ != nullptr) (void)opener_->Open(kWebAddress);
}

}  // namespace lorvane::ui

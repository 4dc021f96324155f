#include "calc_about_form.h"

#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/MouseEvent.hpp>
#include <com/sun/star/awt/SystemPointer.hpp>
#include <com/sun/star/awt/XActionListener.hpp>
#include <com/sun/star/awt/XButton.hpp>
#include <com/sun/star/awt/XControl.hpp>
#include <com/sun/star/awt/XControlContainer.hpp>
#include <com/sun/star/awt/XControlModel.hpp>
#include <com/sun/star/awt/XMouseListener.hpp>
#include <com/sun/star/awt/XPointer.hpp>
#include <com/sun/star/awt/XToolkit.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindowPeer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/system/SystemShellExecuteFlags.hpp>
#include <com/sun/star/system/XSystemShellExecute.hpp>
#include <cppuhelper/implbase1.hxx>

#include "component/values/utf.h"

namespace lorvane::calc {

namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

rtl::OUString Utf16(std::u16string_view text) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.data()), static_cast<sal_Int32>(text.size()));
}

// The clicks of the form, handed to the component's About box.
class ClickListener : public cppu::WeakImplHelper1<css::awt::XActionListener> {
 public:
  explicit ClickListener(ui::AboutFormEvents& events) : events_(&events) {}
  void SAL_CALL actionPerformed(const css::awt::ActionEvent&) override {
    if (events_) events_->OnOkClicked();
  }
  void SAL_CALL disposing(const css::lang::EventObject&) override { events_ = nullptr; }

 private:
  ui::AboutFormEvents* events_;
};

class LinkListener : public cppu::WeakImplHelper1<css::awt::XMouseListener> {
 public:
  explicit LinkListener(ui::AboutFormEvents& events) : events_(&events) {}
  void SAL_CALL mousePressed(const css::awt::MouseEvent&) override {}
  void SAL_CALL mouseReleased(const css::awt::MouseEvent&) override {
    if (events_) events_->OnLinkClicked();
  }
  void SAL_CALL mouseEntered(const css::awt::MouseEvent&) override {}
  void SAL_CALL mouseExited(const css::awt::MouseEvent&) override {}
  void SAL_CALL disposing(const css::lang::EventObject&) override { events_ = nullptr; }

 private:
  ui::AboutFormEvents* events_;
};

void Set(const Reference<css::beans::XPropertySet>& properties, const char* name, const Any& value) {
  properties->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

Reference<css::beans::XPropertySet> AddControl(const Reference<css::lang::XMultiServiceFactory>& dialog_model,
                                               const char* kind, const char* name, sal_Int32 x, sal_Int32 y,
                                               sal_Int32 width, sal_Int32 height) {
  Reference<css::beans::XPropertySet> model(dialog_model->createInstance(rtl::OUString::createFromAscii(kind)),
                                            UNO_QUERY_THROW);
  Set(model, "PositionX", Any(x));
  Set(model, "PositionY", Any(y));
  Set(model, "Width", Any(width));
  Set(model, "Height", Any(height));
  Reference<css::container::XNameContainer> controls(dialog_model, UNO_QUERY_THROW);
  controls->insertByName(rtl::OUString::createFromAscii(name), Any(model));
  return model;
}

class CalcAboutForm final : public ui::AboutFormView {
 public:
  CalcAboutForm(Reference<css::uno::XComponentContext> context, const ui::AboutFormContent& content,
                ui::AboutFormEvents& events)
      : context_(std::move(context)), content_(content), events_(events) {}

  ~CalcAboutForm() override { Close(); }

  Status Show() override {
    try {
      if (!dialog_.is()) Build();
      Reference<css::awt::XWindow> window(dialog_, UNO_QUERY_THROW);
      window->setVisible(true);
      Reference<css::awt::XTopWindow> top(dialog_, UNO_QUERY);
      if (top.is()) top->toFront();
      return Ok();
    } catch (const css::uno::Exception& e) {
      dialog_.clear();
      return MakeFailure(FailureCode::kNoWindowToolkit,
                         u"The About box could not be shown: " +
                             std::u16string(reinterpret_cast<const char16_t*>(e.Message.getStr()),
                                            static_cast<std::size_t>(e.Message.getLength())));
    }
  }

  void Close() override {
    Reference<css::lang::XComponent> component(dialog_, UNO_QUERY);
    dialog_.clear();
    if (component.is()) {
      try {
        component->dispose();
      } catch (const css::uno::Exception&) {
        // A form that the office already took down needs no closing.
      }
    }
  }

 private:
  void Build() {
    Reference<css::lang::XMultiComponentFactory> services = context_->getServiceManager();
    Reference<css::beans::XPropertySet> dialog_properties(
        services->createInstanceWithContext("com.sun.star.awt.UnoControlDialogModel", context_), UNO_QUERY_THROW);
    Set(dialog_properties, "PositionX", Any(sal_Int32(100)));
    Set(dialog_properties, "PositionY", Any(sal_Int32(80)));
    Set(dialog_properties, "Width", Any(sal_Int32(180)));
    Set(dialog_properties, "Height", Any(sal_Int32(100)));
    Set(dialog_properties, "Title", Any(Utf16(content_.caption)));
    Reference<css::lang::XMultiServiceFactory> dialog_model(dialog_properties, UNO_QUERY_THROW);

    // The product's name in its font, standing in for the drawing of it.
    auto title = AddControl(dialog_model, "com.sun.star.awt.UnoControlFixedTextModel", "Image1", 10, 8, 160, 24);
    Set(title, "Label", Any(Utf16(content_.product_name)));
    Set(title, "Align", Any(sal_Int16(1)));
    css::awt::FontDescriptor title_font;
    title_font.Name = Utf16(content_.product_name_font);
    title_font.Height = 20;
    Set(title, "FontDescriptor", Any(title_font));

    auto link = AddControl(dialog_model, "com.sun.star.awt.UnoControlFixedTextModel", "lblHyperlink", 10, 40, 160, 14);
    Set(link, "Label", Any(Utf16(content_.link_caption)));
    Set(link, "Align", Any(sal_Int16(content_.link_centred ? 1 : 0)));
    Set(link, "TextColor", Any(sal_Int32(content_.link_colour_rgb)));
    css::awt::FontDescriptor link_font;
    link_font.Height = static_cast<sal_Int16>(content_.link_font_points);
    link_font.Underline = content_.link_underlined ? css::awt::FontUnderline::SINGLE : css::awt::FontUnderline::NONE;
    Set(link, "FontDescriptor", Any(link_font));

    auto ok = AddControl(dialog_model, "com.sun.star.awt.UnoControlButtonModel", "cmdOK", 65, 70, 50, 16);
    Set(ok, "Label", Any(Utf16(content_.ok_caption)));

    Reference<css::awt::XControl> dialog(
        services->createInstanceWithContext("com.sun.star.awt.UnoControlDialog", context_), UNO_QUERY_THROW);
    dialog->setModel(Reference<css::awt::XControlModel>(dialog_model, UNO_QUERY_THROW));
    Reference<css::awt::XToolkit> toolkit(services->createInstanceWithContext("com.sun.star.awt.Toolkit", context_),
                                          UNO_QUERY_THROW);
    dialog->createPeer(toolkit, nullptr);

    Reference<css::awt::XControlContainer> controls(dialog, UNO_QUERY_THROW);
    Reference<css::awt::XButton> button(controls->getControl("cmdOK"), UNO_QUERY_THROW);
    button->addActionListener(new ClickListener(events_));
    Reference<css::awt::XWindow> link_window(controls->getControl("lblHyperlink"), UNO_QUERY_THROW);
    link_window->addMouseListener(new LinkListener(events_));
    // The hand as the mouse pointer over the link.
    Reference<css::awt::XControl> link_control(link_window, UNO_QUERY);
    Reference<css::awt::XPointer> hand(services->createInstanceWithContext("com.sun.star.awt.Pointer", context_),
                                       UNO_QUERY);
    if (content_.link_hand_pointer && hand.is() && link_control.is() && link_control->getPeer().is()) {
      hand->setType(css::awt::SystemPointer::REFHAND);
      link_control->getPeer()->setPointer(hand);
    }
    dialog_ = dialog;
  }

  Reference<css::uno::XComponentContext> context_;
  ui::AboutFormContent content_;
  ui::AboutFormEvents& events_;
  Reference<css::awt::XControl> dialog_;
};

class ShellExecuteOpener final : public ui::WebAddressOpener {
 public:
  explicit ShellExecuteOpener(Reference<css::uno::XComponentContext> context) : context_(std::move(context)) {}
  Status Open(std::string_view address) override {
    if (!ui::IsWebAddress(address)) return InvalidArgument(u"Not a web address");
    try {
      Reference<css::system::XSystemShellExecute> shell(
          context_->getServiceManager()->createInstanceWithContext("com.sun.star.system.SystemShellExecute",
                                                                   context_),
          UNO_QUERY_THROW);
      shell->execute(Utf16(Utf8ToUtf16(address)), rtl::OUString(),
                     css::system::SystemShellExecuteFlags::URIS_ONLY);
      return Ok();
    } catch (const css::uno::Exception&) {
      return MakeFailure(FailureCode::kNoWindowToolkit, u"The web address could not be opened");
    }
  }

 private:
  Reference<css::uno::XComponentContext> context_;
};

}  // namespace

CalcWindowToolkit::CalcWindowToolkit(Reference<css::uno::XComponentContext> context) : context_(std::move(context)) {}

Outcome<std::unique_ptr<ui::AboutFormView>> CalcWindowToolkit::CreateAboutForm(const ui::AboutFormContent& content,
                                                                               ui::AboutFormEvents& events) {
  return std::unique_ptr<ui::AboutFormView>(std::make_unique<CalcAboutForm>(context_, content, events));
}

std::unique_ptr<ui::WebAddressOpener> MakeShellExecuteOpener(Reference<css::uno::XComponentContext> context) {
  return std::make_unique<ShellExecuteOpener>(std::move(context));
}

}  // namespace lorvane::calc

// The Calc add-in: a UNO component whose methods are the worksheet functions of the
// method table. It converts Calc's values at the boundary and calls the component; it
// holds no function logic of its own.
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XServiceName.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implbase4.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <org/lorvane/calc/XLorvane.hpp>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "calc_about_form.h"
#include "calc_host.h"
#include "calc_names.h"
#include "calc_values.h"
#include "range_tables.h"
#include "remembered_blocks.h"
#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/call.h"
#include "ui/about_box.h"
#include "ui/graphics_form.h"

namespace lorvane::calc {

namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;

rtl::OUString Ascii(std::string_view text) {
  return rtl::OUString(text.data(), static_cast<sal_Int32>(text.size()), RTL_TEXTENCODING_UTF8);
}

rtl::OUString Utf16(std::u16string_view text) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.data()), static_cast<sal_Int32>(text.size()));
}

std::string Utf8(const rtl::OUString& text) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.getStr()),
                                         static_cast<std::size_t>(text.getLength())));
}

const MethodSpec* MethodByIdlName(const rtl::OUString& name) {
  const std::string wanted = Utf8(name);
  for (const MethodSpec* method : MethodTable())
    if (IdlMethodName(method->name) == wanted) return method;
  return nullptr;
}

// Calc lists add-ins only under its own groups; the text functions go where users look
// for text functions, the information functions under Information.
const char* CategoryOf(const MethodSpec& method) { return method.params.empty() ? "Information" : "Text"; }

class LorvaneAddIn : public cppu::WeakImplHelper4<org::lorvane::calc::XLorvane, css::sheet::XAddIn,
                                                   css::lang::XServiceName, css::lang::XServiceInfo> {
 public:
  explicit LorvaneAddIn(const Reference<css::uno::XComponentContext>& context) : context_(context) {}

#include "lorvane_addin_methods.inc"

  // XAddIn
  rtl::OUString SAL_CALL getProgrammaticFuntionName(const rtl::OUString& display_name) override {
    const MethodSpec* method = FindMethod(Utf8(display_name));
    return method ? Ascii(IdlMethodName(method->name)) : rtl::OUString();
  }
  rtl::OUString SAL_CALL getDisplayFunctionName(const rtl::OUString& programmatic_name) override {
    const MethodSpec* method = MethodByIdlName(programmatic_name);
    if (!method) return rtl::OUString();
    return Ascii(method->name).toAsciiUpperCase();
  }
  rtl::OUString SAL_CALL getFunctionDescription(const rtl::OUString& programmatic_name) override {
    const MethodSpec* method = MethodByIdlName(programmatic_name);
    if (!method) return rtl::OUString();
    return Ascii(method->registered_description.empty() ? method->summary : method->registered_description);
  }
  rtl::OUString SAL_CALL getDisplayArgumentName(const rtl::OUString& programmatic_name, sal_Int32 index) override {
    const ParamSpec* param = Param(programmatic_name, index);
    return param ? Ascii(param->name) : rtl::OUString();
  }
  rtl::OUString SAL_CALL getArgumentDescription(const rtl::OUString& programmatic_name, sal_Int32 index) override {
    const ParamSpec* param = Param(programmatic_name, index);
    if (!param) return rtl::OUString();
    std::string text(param->description);
    // A table parameter is declared as a cell range (see calc_codegen), where Calc takes
    // nothing but a reference.
    if (param->is_table()) text += " In Calc: a reference to cells (Calc refuses an array constant or a value here).";
    if (param->optional) {
      text = "Optional. " + text;
      const std::string omitted = DefaultText(*param);
      if (!omitted.empty()) text += " Omitted: " + omitted + ".";
    }
    return Ascii(text);
  }
  rtl::OUString SAL_CALL getProgrammaticCategoryName(const rtl::OUString& programmatic_name) override {
    const MethodSpec* method = MethodByIdlName(programmatic_name);
    return Ascii(method ? CategoryOf(*method) : "Add-In");
  }
  rtl::OUString SAL_CALL getDisplayCategoryName(const rtl::OUString& programmatic_name) override {
    return getProgrammaticCategoryName(programmatic_name);
  }

  // XServiceName, XServiceInfo
  rtl::OUString SAL_CALL getServiceName() override { return Ascii(kServiceName); }
  rtl::OUString SAL_CALL getImplementationName() override { return Ascii(kImplementationName); }
  sal_Bool SAL_CALL supportsService(const rtl::OUString& name) override {
    return cppu::supportsService(this, name);
  }
  Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override { return SupportedServiceNames(); }

  // XLocalizable, through XAddIn
  void SAL_CALL setLocale(const css::lang::Locale& locale) override { locale_ = locale; }
  css::lang::Locale SAL_CALL getLocale() override { return locale_; }

  static Sequence<rtl::OUString> SupportedServiceNames() {
    Sequence<rtl::OUString> names(2);
    names.getArray()[0] = "com.sun.star.sheet.AddIn";
    names.getArray()[1] = Ascii(kServiceName);
    return names;
  }

 private:
  const ParamSpec* Param(const rtl::OUString& programmatic_name, sal_Int32 index) const {
    const MethodSpec* method = MethodByIdlName(programmatic_name);
    if (!method || index < 0 || static_cast<std::size_t>(index) >= method->params.size()) return nullptr;
    return &method->params[static_cast<std::size_t>(index)];
  }

  // One call of a worksheet function: Calc's values in, the component's result out. A
  // failure status becomes an exception, which Calc shows as #VALUE! in the cell.
  // `document` is the calling document's model, given to the functions that take a table.
  Any Dispatch(int slot, std::initializer_list<Any> arguments,
               const Reference<css::beans::XPropertySet>& document = {}) {
    const MethodSpec& method = MethodBySlot(slot);
    // The tables given as ranges are read before the lock is taken: reading computes the
    // range's pending formulas, which may call this add-in again.
    std::vector<WorksheetValue> args(arguments.size());
    std::vector<bool> read(arguments.size(), false);
    std::size_t i = 0;
    for (const Any& argument : arguments) {
      Reference<css::table::XCellRange> range;
      if (i < method.params.size() && method.params[i].is_table() && (argument >>= range) && range.is()) {
        args[i] = tables_.Read(range, document);
        read[i] = true;
      }
      ++i;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!lorvane_) {
      // Calc's own host objects behind the instance; the registration timer is the
      // library's, driven by Calc's event loop.
      const platform::HostRegistry calc_hosts = MakeCalcHostRegistry(context_);
      auto created = clsLorvane::Create({.hosts = calc_hosts, .arm_registration_timer = &ui::ArmRegistrationTimer,
                                          .create_host = &platform::CreateHostObject});
      if (!created) throw css::uno::RuntimeException(Utf16(created.failure().description));
      lorvane_ = std::move(created).value();
      // The About box uses Calc's toolkit, and its link Calc's way of opening addresses.
      ui::InstallWindowToolkit(std::make_shared<CalcWindowToolkit>(context_));
      ui::AboutBox::ForThisThread().set_opener(MakeShellExecuteOpener(context_));
    }
    i = 0;
    for (const Any& argument : arguments) {
      if (!read[i]) args[i] = blocks_.FromAny(argument);
      ++i;
    }
    Outcome<WorksheetValue> result = CallFunction(*lorvane_, method, args);
    if (!result) throw css::uno::RuntimeException(Utf16(result.failure().description));
    Outcome<Any> any = ToAny(*result);
    if (!any) throw css::uno::RuntimeException(Utf16(any.failure().description));
    return *any;
  }

  Reference<css::uno::XComponentContext> context_;
  css::lang::Locale locale_;
  std::mutex mutex_;
  std::unique_ptr<clsLorvane> lorvane_;
  RememberedBlocks blocks_;  // the blocks of values of recent calls, under mutex_
  RangeTables tables_;       // the tables given as ranges, with a lock of their own
};

Reference<css::uno::XInterface> SAL_CALL CreateAddIn(const Reference<css::uno::XComponentContext>& context) {
  return static_cast<cppu::OWeakObject*>(new LorvaneAddIn(context));
}

rtl::OUString SAL_CALL ImplementationName() { return Ascii(kImplementationName); }
Sequence<rtl::OUString> SAL_CALL ServiceNames() { return LorvaneAddIn::SupportedServiceNames(); }

const cppu::ImplementationEntry kEntries[] = {
    {CreateAddIn, ImplementationName, ServiceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

}  // namespace lorvane::calc

extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* implementation_name,
                                                                    void* service_manager, void* registry_key) {
  return cppu::component_getFactoryHelper(implementation_name, service_manager, registry_key,
                                          lorvane::calc::kEntries);
}

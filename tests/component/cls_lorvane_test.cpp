#include <gtest/gtest.h>

#include "component/cls_lorvane.h"
#include "component/values/version.h"
#include "hosting/instance.h"
#include "ui/graphics_form.h"

namespace lorvane {
namespace {

TEST(ClsLorvane, CreationFailsWithoutAnyHostFactory) {
  platform::HostRegistry empty;
  auto created = CreateInstance(empty);
  ASSERT_FALSE(created.ok());
  EXPECT_EQ(created.failure().code, FailureCode::kNoHost);
}

TEST(ClsLorvane, CreationFailsWhenThePortsMakeNoHostObject) {
  // Ports without the host's creator, and a creator that gives no object.
  InstancePorts without_creator = BuiltInPorts();
  without_creator.create_host = nullptr;
  InstancePorts null_creator = BuiltInPorts();
  null_creator.create_host = [](const platform::HostRegistry&) -> Outcome<HostObject> {
    return HostObject(nullptr, [](platform::SpreadsheetHost* object) { delete object; });
  };
  for (const InstancePorts* ports : {&without_creator, &null_creator}) {
    auto created = clsLorvane::Create(*ports);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.failure().code, FailureCode::kNoHost);
  }
}

TEST(ClsLorvane, CreationArmsTheRegistrationTimer) {
  ui::GraphicsForm::ForThisThread().timer1().set_enabled(false);
  auto created = CreateInstance();
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(ui::GraphicsForm::ForThisThread().timer1().enabled());
  EXPECT_EQ(ui::GraphicsForm::ForThisThread().timer1().interval_ms(), 500);
}

TEST(ClsLorvane, VersionAndTestEveryTime) {
  auto lorvane = std::move(CreateInstance().value());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lorvane->Call("lvVERSION", {}).value(), TextValue(std::u16string(kVersionText)));
    EXPECT_EQ(lorvane->Call("lvtest", {}).value(),
              TextValue(u"Welcome to lorvane " + std::u16string(kVersionText) + u"!"));
  }
}

TEST(MethodTable, SlotsNamesAndTrapsAreConsistent) {
  ASSERT_EQ(MethodTable().size(), 27u);
  for (std::size_t i = 0; i < MethodTable().size(); ++i) {
    const MethodSpec& method = *MethodTable()[i];
    SCOPED_TRACE(std::string(method.name));
    EXPECT_EQ(method.slot(), static_cast<int>(i) + 1);
    EXPECT_EQ(&MethodBySlot(method.slot()), &method);
    EXPECT_EQ(FindMethod(method.name), &method);
    if (method.failure == FailureResult::kNotFoundReturn) {
      ASSERT_GE(method.not_found_return_index, 0);
      EXPECT_EQ(method.params[static_cast<std::size_t>(method.not_found_return_index)].name, "not_found_return");
    }
  }
}

}  // namespace
}  // namespace lorvane

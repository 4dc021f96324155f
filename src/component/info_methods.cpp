// lvVERSION and lvTEST: the version and the check that the product is working.
#include "component/method_table.h"
#include "component/values/version.h"

namespace lorvane {

namespace {

// Both parameters are unnamed because the text depends on neither; they are there to fit the
// signature of MethodSpec::body.
Outcome<WorksheetValue> lvVERSION(FunctionContext&, Arguments) {
  return WorksheetValue::Text(std::u16string(kVersionText));
}

// Making a std::u16string of kVersionText first gives operator+ a string to join the literals to.
Outcome<WorksheetValue> lvTEST(FunctionContext&, Arguments) {
  return WorksheetValue::Text(u"Welcome to lorvane " + std::u16string(kVersionText) + u"!");
}

}  // namespace

// Without extern a const at namespace scope would be visible in this source file only. With empty
// params, clsLorvane::Call runs the body only for zero arguments.
extern const MethodSpec kVersionMethod = {
    .name = "lvVERSION", .params = {}, .result = ResultKind::kText, .failure = FailureResult::kCannotFail,
    .summary = "Returns the version of lorvane.",
    .registration_row = 22, .registered_description = "Returns the version number of lorvane.",
    .help = "Returns the text \"" LORVANE_VERSION_TEXT "\".\n\nExample: =lvVERSION() gives " LORVANE_VERSION_TEXT ".",
    .body = lvVERSION};

// The welcome sentence stands both in lvTEST and in this help text, so a change of wording must be
// made in both.
extern const MethodSpec kTestMethod = {
    .name = "lvTEST", .params = {}, .result = ResultKind::kText, .failure = FailureResult::kCannotFail,
    .summary = "Checks that lorvane is working.",
    .registration_row = 21, .registered_description = "Determines whether lorvane is working properly.",
    .help = "Returns the text \"Welcome to lorvane " LORVANE_VERSION_TEXT
            "!\" when the component is loaded and working.\n\n"
            "Example: =lvTEST() gives Welcome to lorvane " LORVANE_VERSION_TEXT "!",
    .body = lvTEST};

}  // namespace lorvane

#include "com_call.h"

#include <vector>

#include "com_values.h"
#include "component/values/conversions.h"
#include "hosting/call.h"

namespace lorvane::windows {

namespace {

Outcome<WorksheetValue> ReadPlace(const ArgumentPlace& place, const ParamSpec& param) {
  if (place.text != nullptr) return FromBstr(*place.text);
  if (place.variant == nullptr) return WorksheetValue::Missing();
  LV_ASSIGN(WorksheetValue value, FromVariant(*place.variant));
  // A plain-text parameter takes its value's text, as a typed parameter would; a value
  // without one (Missing, an Error) goes to the function as it is, which then answers
  // as it does in every other host.
  if (param.plain_text && !value.is_text()) {
    Outcome<std::u16string> text = ToText(value);
    if (text.ok()) return WorksheetValue::Text(std::move(text).value());
  }
  return value;
}

Status WritePlace(ArgumentPlace& place, const WorksheetValue& value) {
  if (!place.writable) return Ok();
  if (place.text != nullptr) {
    LV_ASSIGN(BSTR text, ToBstr(value));
    SysFreeString(*place.text);
    *place.text = text;
    return Ok();
  }
  return WriteIntoVariable(*place.variant, value);
}

Status WriteResult(const WorksheetValue& value, ResultPlace result) {
  if (result.text != nullptr) {
    LV_ASSIGN(BSTR text, ToBstr(value));
    *result.text = text;
    return Ok();
  }
  if (result.variant != nullptr) return ToVariant(value, *result.variant);
  return Ok();
}

}  // namespace

Status CallAtBoundary(clsLorvane& lorvane, const MethodSpec& method, std::span<ArgumentPlace> places, ResultPlace result) {
  // The result places start out empty, so that a failure leaves nothing to free.
  if (result.text != nullptr) *result.text = nullptr;
  if (result.variant != nullptr) VariantInit(result.variant);
  const std::size_t count = method.params.size();
  if (places.size() != count) return InvalidArgument(u"The call gives the wrong number of arguments");
  std::vector<WorksheetValue> args;
  args.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Outcome<WorksheetValue> value = ReadPlace(places[i], method.params[i]);
    if (!value.ok()) {
      Failure failure = std::move(value).failure();
      failure.description += u" (argument " + NumberText(static_cast<double>(i + 1)) + u", " +
                             std::u16string(method.params[i].name.begin(), method.params[i].name.end()) + u")";
      return failure;
    }
    args.push_back(std::move(value).value());
  }
  // What the caller gave, to tell the arguments that the function wrote into.
  const std::vector<WorksheetValue> given = args;
  Outcome<WorksheetValue> outcome = CallFunction(lorvane, method, args);
  Status written = Ok();
  for (std::size_t i = 0; i < count; ++i) {
    if (args[i] == given[i]) continue;
    Status one = WritePlace(places[i], args[i]);
    if (!one.ok() && written.ok()) written = std::move(one);
  }
  if (!outcome.ok()) return std::move(outcome).failure();
  LV_TRY(written);
  return WriteResult(*outcome, result);
}

}  // namespace lorvane::windows

// Calls of the filter functions through clsLorvane, as a host makes them: the list of
// values gathered into one Array argument.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/instance.h"

namespace lorvane::testing {

inline clsLorvane& Lorvane() {
  static std::unique_ptr<clsLorvane> instance = std::move(CreateInstance().value());
  return *instance;
}

inline WorksheetValue List(std::vector<WorksheetValue> values) {
  return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(values)));
}

inline Outcome<WorksheetValue> CallFilter(std::string_view function, std::vector<WorksheetValue> values) {
  std::vector<WorksheetValue> args = {List(std::move(values))};
  return Lorvane().Call(function, args);
}

inline std::vector<WorksheetValue> Texts(const std::vector<std::u16string>& texts) {
  std::vector<WorksheetValue> values;
  for (const std::u16string& text : texts) values.push_back(WorksheetValue::Text(text));
  return values;
}

// The filter's text, or "<failure: description>" so that a failing row shows why.
inline std::string FilterText(std::string_view function, std::vector<WorksheetValue> values) {
  Outcome<WorksheetValue> result = CallFilter(function, std::move(values));
  if (!result.ok()) return "<failure: " + Utf16ToUtf8(result.failure().description) + ">";
  if (!result->is_text()) return "<not a text>";
  return Utf16ToUtf8(result->text());
}

}  // namespace lorvane::testing

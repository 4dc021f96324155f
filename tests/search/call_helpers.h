// Shorthands for the search tests: values, and calls through clsLorvane::Call with the
// arguments padded with Missing, keeping the arguments as the call left them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/instance.h"

namespace lorvane {

// How a failing expectation shows a value.
inline void PrintTo(const WorksheetValue& value, std::ostream* out) {
  switch (value.kind()) {
    case ValueKind::kEmpty: *out << "Empty"; break;
    case ValueKind::kMissing: *out << "Missing"; break;
    case ValueKind::kText: *out << "'" << Utf16ToUtf8(value.text()) << "'"; break;
    case ValueKind::kNumber: *out << value.number(); break;
    case ValueKind::kBoolean: *out << (value.boolean() ? "TRUE" : "FALSE"); break;
    case ValueKind::kError: *out << "Error " << value.error_number(); break;
    case ValueKind::kRange: *out << "Range"; break;
    case ValueKind::kArray: {
      const ArrayValue& array = value.array();
      *out << (array.is_cross_list() ? "List{" : "Array{");
      const std::size_t shown = array.is_cross_list() ? array.extent(1) : static_cast<std::size_t>(array.cell_count());
      for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) *out << ", ";
        PrintTo(array.is_cross_list() ? array.list_elements()[i]
                                      : array.at_offset(i / array.extent(2), i % array.extent(2)), out);
      }
      *out << "}";
      break;
    }
  }
}

}  // namespace lorvane

namespace lorvane::testing {

inline WorksheetValue T(std::u16string_view text) { return TextValue(text); }
inline WorksheetValue N(double number) { return WorksheetValue::Number(number); }
inline WorksheetValue B(bool value) { return WorksheetValue::Boolean(value); }
inline WorksheetValue M() { return WorksheetValue::Missing(); }
inline WorksheetValue E() { return WorksheetValue::Empty(); }

// A list result: the m by m Array with the texts in the first column and the first row.
inline WorksheetValue List(std::initializer_list<std::u16string_view> texts) {
  std::vector<WorksheetValue> elements;
  for (std::u16string_view text : texts) elements.push_back(TextValue(text));
  return WorksheetValue::Array(ArrayValue::CrossList(std::move(elements)));
}

// A Range of several cells, where a single value belongs.
inline WorksheetValue TwoCells() {
  return WorksheetValue::Range(RangeValue::Make(1, 2, {TextValue(u"a"), TextValue(u"b")}));
}
inline WorksheetValue OneCell(WorksheetValue value) {
  return WorksheetValue::Range(RangeValue::SingleCell(std::move(value)));
}
inline WorksheetValue AnArray() {
  return WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(u"a"), TextValue(u"b")}));
}

struct Called {
  Outcome<WorksheetValue> result;
  std::vector<WorksheetValue> args;
};

class SearchFunctions : public ::testing::Test {
 protected:
  SearchFunctions() : lorvane_(std::move(CreateInstance().value())) {}

  Called Run(std::string_view name, std::vector<WorksheetValue> args) {
    const MethodSpec* method = FindMethod(name);
    EXPECT_NE(method, nullptr) << name;
    args.resize(method->params.size(), WorksheetValue::Missing());
    Outcome<WorksheetValue> result = lorvane_->Call(*method, args);
    return {std::move(result), std::move(args)};
  }

  // The result of a call that must succeed.
  WorksheetValue Result(std::string_view name, std::vector<WorksheetValue> args) {
    Called called = Run(name, std::move(args));
    if (!called.result.ok()) {
      ADD_FAILURE() << name << " failed: " << Utf16ToUtf8(called.result.failure().description);
      return WorksheetValue::Missing();
    }
    return std::move(called.result).value();
  }

  // A named call and the result it must give.
  struct CallCase {
    const char* name;
    std::vector<WorksheetValue> args;
    WorksheetValue expected;
  };
  void CheckCases(std::string_view function, const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Result(function, c.args), c.expected);
    }
  }

  std::unique_ptr<clsLorvane> lorvane_;
};

}  // namespace lorvane::testing

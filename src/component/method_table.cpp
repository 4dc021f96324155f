#include "component/method_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "component/values/utf.h"

namespace lorvane {

// Defined beside the code that computes them.
extern const MethodSpec kHelpfilePathMethod;
extern const MethodSpec kRegexMethod;
extern const MethodSpec kSearchMethod;
extern const MethodSpec kReplaceMethod;
extern const MethodSpec kCountInCellMethod;
extern const MethodSpec kGetWordMethod;
extern const MethodSpec kOrdinalMethod;
extern const MethodSpec kConcatulaMethod;
extern const MethodSpec kFuzzyLookupMethod;
extern const MethodSpec kFuzzyVLookupMethod;
extern const MethodSpec kIsFuzzyMatchMethod;
extern const MethodSpec kIsFuzzyMatchFunctionMethod;
extern const MethodSpec kFuzzyCompareMethod;
extern const MethodSpec kFuzzyCompareFunctionMethod;
extern const MethodSpec kReverseMethod;
extern const MethodSpec kFindRMethod;
extern const MethodSpec kSearchRMethod;
extern const MethodSpec kReplaceRMethod;
extern const MethodSpec kMidRMethod;
extern const MethodSpec kSubstituteRMethod;
extern const MethodSpec kExcludeMethod;
extern const MethodSpec kExcludeNotNumMethod;
extern const MethodSpec kExtractMethod;
extern const MethodSpec kExtractNumMethod;
extern const MethodSpec kVersionMethod;
extern const MethodSpec kTestMethod;
extern const MethodSpec kAboutMethod;

namespace {

const std::array kTable = {
    &kHelpfilePathMethod, &kRegexMethod,          &kSearchMethod,        &kReplaceMethod,
    &kCountInCellMethod,  &kGetWordMethod,        &kOrdinalMethod,       &kConcatulaMethod,
    &kFuzzyLookupMethod,  &kFuzzyVLookupMethod,   &kIsFuzzyMatchMethod,  &kIsFuzzyMatchFunctionMethod,
    &kFuzzyCompareMethod, &kFuzzyCompareFunctionMethod, &kReverseMethod, &kFindRMethod,
    &kSearchRMethod,      &kReplaceRMethod,       &kMidRMethod,          &kSubstituteRMethod,
    &kExcludeMethod,      &kExcludeNotNumMethod,  &kExtractMethod,       &kExtractNumMethod,
    &kVersionMethod,      &kTestMethod,           &kAboutMethod,
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const MethodSpec* const> MethodTable() { return kTable; }

const MethodSpec* FindMethod(std::string_view name) {
  for (const MethodSpec* method : kTable)
    if (EqualsIgnoringCase(method->name, name)) return method;
  return nullptr;
}

const MethodSpec& MethodBySlot(int slot) { return *kTable.at(static_cast<std::size_t>(slot - 1)); }

int MethodSpec::slot() const {
  const auto found = std::find(kTable.begin(), kTable.end(), this);
  return found == kTable.end() ? 0 : static_cast<int>(found - kTable.begin()) + 1;
}

WorksheetValue DefaultValue::ToValue() const {
  switch (kind) {
    case Kind::kBoolean: return WorksheetValue::Boolean(number != 0);
    case Kind::kNumber: return WorksheetValue::Number(number);
    case Kind::kText: return WorksheetValue::Text(std::u16string(text));
    case Kind::kNone: break;
  }
  return WorksheetValue::Empty();
}

std::string DefaultText(const ParamSpec& param) {
  if (!param.default_text.empty()) return std::string(param.default_text);
  const DefaultValue& value = param.default_value;
  switch (value.kind) {
    case DefaultValue::Kind::kBoolean: return value.number != 0 ? "TRUE" : "FALSE";
    case DefaultValue::Kind::kNumber: {
      char digits[32];
      const auto written = std::to_chars(digits, digits + sizeof digits, value.number);  // the shortest exact form
      return std::string(digits, written.ptr);
    }
    case DefaultValue::Kind::kText: return "\"" + Utf16ToUtf8(value.text) + "\"";
    case DefaultValue::Kind::kNone: break;
  }
  return {};
}

}  // namespace lorvane

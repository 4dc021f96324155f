// lvREGEX with fuzzed patterns, texts, switches and replacements.
//
// Properties, with an Error value as not_found_return:
// - lvREGEX is trapped: every call gives a result;
// - the return types agree with each other: either every one of them gives the
//   not-found value, or the count (4) equals the length of the lists of positions (5),
//   lengths (6) and texts (7), which are one-dimensional Arrays counted from 1; positions
//   rise and lie within the text, each text is the piece of the text at its position and
//   length; 1, 2 and 3 describe the first element of those lists;
// - replacing the first match by a text without "$" gives the text with that piece
//   replaced;
// - any other arguments still give a result, and the body that lvREGEX prepares for a
//   column of cells in string_to_search gives the same one;
// - a pattern that matches one unit of a set, or runs of them (the fuzzed one, or a
//   bracket class made of it, perhaps repeated), which a table of units serves, gives
//   what the same pattern in a non-capturing group gives, which PCRE2 searches.
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "platform/unit_class_pattern.h"

namespace lorvane::fuzz {
namespace {

constexpr int32_t kNotFound = 2042;
const MethodSpec& Regex() {
  static const MethodSpec* const method = FindMethod("lvREGEX");
  return *method;
}

WorksheetValue Run(const std::u16string& text, const std::u16string& pattern, bool case_sensitive,
                   const WorksheetValue& replace_text, double return_type) {
  std::vector<WorksheetValue> args = {WorksheetValue::Text(text), WorksheetValue::Text(pattern),
                                      WorksheetValue::Boolean(case_sensitive), replace_text,
                                      WorksheetValue::Number(return_type), WorksheetValue::Error(kNotFound)};
  Outcome<WorksheetValue> result = CallChecked(Regex(), args);
  return result.ok() ? std::move(*result) : WorksheetValue::Error(kNotFound);
}

bool IsNotFound(const WorksheetValue& value) { return value.is_error() && value.error_number() == kNotFound; }

void CheckAgreement(const std::u16string& text, const std::u16string& pattern, bool case_sensitive,
                    FuzzedDataProvider& in) {
  const std::string where = "pattern " + Utf16ToUtf8(pattern) + " on " + Utf16ToUtf8(text);
  const WorksheetValue missing = WorksheetValue::Missing();
  WorksheetValue by_type[8];
  for (int type = 1; type <= 7; ++type) by_type[type] = Run(text, pattern, case_sensitive, missing, type);
  const bool none = IsNotFound(by_type[1]);
  for (int type = 2; type <= 7; ++type)
    Require(IsNotFound(by_type[type]) == none, "return types disagree on whether anything matches", where);
  if (none) return;

  Require(by_type[4].is_number() && by_type[4].number() >= 1, "the count is not a positive Number", where);
  const auto n = static_cast<std::size_t>(by_type[4].number());
  for (int type = 5; type <= 7; ++type) {
    const WorksheetValue& list = by_type[type];
    Require(list.is_array() && list.array().dimensions() == 1 && list.array().lower_bound(1) == 1 &&
                list.array().extent(1) == n,
            "a list is not a one-dimensional Array of the count's length", where);
  }
  double previous_end = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const WorksheetValue& position = by_type[5].array().at_offset(k, 0);
    const WorksheetValue& length = by_type[6].array().at_offset(k, 0);
    const WorksheetValue& piece = by_type[7].array().at_offset(k, 0);
    Require(position.is_number() && length.is_number() && piece.is_text(), "list elements of the wrong kind", where);
    const double p = position.number(), l = length.number();
    Require(p >= 1 && l >= 0 && p + l - 1 <= static_cast<double>(text.size()) && p - 1 >= previous_end,
            "a match outside the text or overlapping the one before", where);
    Require(piece.text() == std::u16string_view(text).substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(l)),
            "a match's text is not the piece at its position", where);
    previous_end = p - 1 + l;
  }
  Require(SameValue(by_type[1], by_type[5].array().at_offset(0, 0)) &&
              SameValue(by_type[2], by_type[6].array().at_offset(0, 0)) && by_type[3] == by_type[7].array().at_offset(0, 0),
          "return types 1 to 3 do not describe the first match", where);

  std::u16string replacement = FuzzText(in, 6);
  std::erase(replacement, u'$');
  const WorksheetValue replaced =
      Run(text, pattern, case_sensitive, WorksheetValue::Text(replacement), 0);
  const auto first = static_cast<std::size_t>(by_type[1].number() - 1);
  const auto first_length = static_cast<std::size_t>(by_type[2].number());
  const std::u16string expected = text.substr(0, first) + replacement + text.substr(first + first_length);
  Require(replaced.is_text() && replaced.text() == expected, "replacing the first match changed something else",
          where + " by " + Utf16ToUtf8(replacement) + " gave " + Describe(replaced));
}

void CheckUnitTable(const std::u16string& text, const std::u16string& fuzzed, bool case_sensitive) {
  const std::u16string candidates[] = {fuzzed, u"[" + fuzzed + u"]", u"[^" + fuzzed + u"]", fuzzed.substr(0, 1),
                                       fuzzed.substr(0, 2), u"[" + fuzzed + u"]+", u"[^" + fuzzed + u"]{1,}",
                                       fuzzed.substr(0, 1) + u"+"};
  const WorksheetValue missing = WorksheetValue::Missing(), mark = WorksheetValue::Text(u"#");
  for (const std::u16string& pattern : candidates) {
    if (!platform::IsUnitClassPattern(pattern) && !platform::IsRepeatedUnitClassPattern(pattern)) continue;
    const std::u16string grouped = u"(?:" + pattern + u")";
    const std::string where = "pattern " + Utf16ToUtf8(pattern) + " on " + Utf16ToUtf8(text);
    for (int type = -1; type <= 7; ++type) {
      const WorksheetValue& replacement = type <= 0 ? mark : missing;
      Require(SameValue(Run(text, pattern, case_sensitive, replacement, type),
                        Run(text, grouped, case_sensitive, replacement, type)),
              "a one-unit pattern or its runs find other matches than PCRE2", where + " type " + std::to_string(type));
    }
  }
}

}  // namespace
}  // namespace lorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    const std::u16string pattern = fuzz::FuzzText(in, 16);
    const bool case_sensitive = in.ConsumeBool();
    const std::u16string text = fuzz::FuzzText(in, 48);
    fuzz::CheckUnitTable(text, pattern, case_sensitive);
    fuzz::CheckAgreement(text, pattern, case_sensitive, in);
  } else {
    std::vector<WorksheetValue> args = fuzz::FuzzArguments(in, 2, 6);
    std::vector<WorksheetValue> fixed = args;
    const Outcome<WorksheetValue> result = fuzz::CallChecked(fuzz::Regex(), args);
    fixed.resize(args.size(), WorksheetValue::Missing());
    if (std::unique_ptr<ColumnBody> column = fuzz::Regex().prepare_column(fixed, 0); column && result.ok()) {
      const Outcome<WorksheetValue> row = fuzz::Lorvane().CallColumn(fuzz::Regex(), *column, fixed[0]);
      fuzz::Require(row.ok() && fuzz::SameValue(*row, *result), "the column body disagrees with the call",
                    fuzz::Describe(fixed) + " gave " + fuzz::Describe(*result));
    }
  }
  return 0;
}

// The criteria search engine through lvSEARCH, lvREPLACE, lvCOUNTINCELL and lvGETWORD,
// with fuzzed texts, criteria, return types and switches.
//
// Properties:
// - the functions are trapped: every call gives a result;
// - with an Error value as not_found_return, the result is of a kind that the return type
//   can give: a Number, a Text, TRUE, an m-by-m list Array counted from 1 holding Texts
//   (and Empty off its first row and column), or that Error;
// - lvCOUNTINCELL gives a whole Number of at least 0;
// - the body that a function prepares for a column of cells in string_to_search gives
//   the call's result;
// - a search from the right of a text agrees with the search from the left of the
//   reversed text: the same numbers, the texts turned back (lists 11, 12 and 14 hold
//   number texts, which are not), the pattern unchanged.
#include <cmath>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "righttoleft/reverse_text.h"

namespace lorvane::fuzz {
namespace {

constexpr int32_t kNotFound = 2042;

bool IsNotFound(const WorksheetValue& value) { return value.is_error() && value.error_number() == kNotFound; }

void CheckSearchResultKind(const WorksheetValue& result) {
  if (IsNotFound(result) || result.is_number() || result.is_text()) return;
  if (result.is_boolean()) return Require(result.boolean(), "lvSEARCH gave FALSE as a result of its own");
  Require(result.is_array(), "lvSEARCH gave a result of a kind it cannot give");
  const ArrayValue& list = result.array();
  Require(list.dimensions() == 2 && list.lower_bound(1) == 1 && list.lower_bound(2) == 1 &&
              list.extent(1) == list.extent(2) && list.extent(1) >= 1,
          "a list result is not an m-by-m Array counted from 1");
  for (std::size_t k = 0; k < list.extent(1); ++k) {
    Require(list.at_offset(k, 0).is_text() && list.at_offset(0, k) == list.at_offset(k, 0),
            "a list element is not a Text standing in row 1 and column 1");
  }
}

std::u16string Reversed(const WorksheetValue& value) { return ReverseText(value.text()); }

// Whether `rtl` (from the right of a text) is `ltr` (from the left of the reversed text)
// turned back.
bool TurnedBack(const WorksheetValue& ltr, const WorksheetValue& rtl, bool texts_turn, bool list_texts_turn) {
  if (ltr.kind() != rtl.kind()) return false;
  if (ltr.is_text()) return texts_turn ? rtl.text() == Reversed(ltr) : rtl == ltr;
  if (!ltr.is_array()) return SameValue(ltr, rtl);
  const ArrayValue& a = ltr.array();
  const ArrayValue& b = rtl.array();
  if (a.extent(1) != b.extent(1) || a.extent(2) != b.extent(2)) return false;
  for (std::size_t r = 0; r < a.extent(1); ++r) {
    for (std::size_t c = 0; c < a.extent(2); ++c) {
      const WorksheetValue& x = a.at_offset(r, c);
      const WorksheetValue& y = b.at_offset(r, c);
      if (x.is_text() && y.is_text() && list_texts_turn ? y.text() != Reversed(x) : !(x == y)) return false;
    }
  }
  return true;
}

void FuzzSymmetry(FuzzedDataProvider& in, const MethodSpec& method, int from_right_index) {
  const std::u16string text = FuzzText(in, 40);
  std::vector<WorksheetValue> args;
  for (std::size_t i = 0; i < method.params.size(); ++i) args.push_back(FuzzValue(in));
  args[0] = WorksheetValue::Text(text);
  // Return types as plain numbers, so that the kind of result is known.
  double return_type = 1;
  const bool is_search = method.name == "lvSEARCH";
  const bool is_replace = method.name == "lvREPLACE";
  if (is_search || is_replace) {
    const int type_index = is_search ? 3 : 4;
    return_type = in.ConsumeBool() ? 99 : in.ConsumeIntegralInRange(-1, 22);
    args[type_index] = WorksheetValue::Number(return_type);
  }
  if (method.not_found_return_index >= 0)
    args[static_cast<std::size_t>(method.not_found_return_index)] = WorksheetValue::Error(kNotFound);

  std::vector<WorksheetValue> ltr_args = args;
  ltr_args[0] = WorksheetValue::Text(ReverseText(text));
  ltr_args[static_cast<std::size_t>(from_right_index)] = WorksheetValue::Boolean(false);
  args[static_cast<std::size_t>(from_right_index)] = WorksheetValue::Boolean(true);
  Outcome<WorksheetValue> ltr = CallChecked(method, ltr_args);
  Outcome<WorksheetValue> rtl = CallChecked(method, args);
  if (is_search) CheckSearchResultKind(*ltr);

  const bool pattern = return_type == 99;
  // lvREPLACE without its replacement searches, with replace_all as the return type, so
  // it gives the same number lists as lvSEARCH.
  const bool searches = is_search || (is_replace && args[2].is_missing());
  const bool number_list = searches && (return_type == 11 || return_type == 12 || return_type == 14);
  Require(TurnedBack(*ltr, *rtl, !pattern, !number_list),
          "the search from the right disagrees with the search of the reversed text",
          std::string(method.name) + Describe(args) + " gave " + Describe(*rtl) + ", on the reversed text " +
              Describe(*ltr));
}

void FuzzAnyArguments(FuzzedDataProvider& in, const MethodSpec& method) {
  std::vector<WorksheetValue> args = FuzzArguments(in, 0, method.params.size());
  const bool error_not_found = method.not_found_return_index >= 0 && in.ConsumeBool();
  if (error_not_found) {
    args.resize(method.params.size(), WorksheetValue::Missing());
    args[static_cast<std::size_t>(method.not_found_return_index)] = WorksheetValue::Error(kNotFound);
  }
  std::vector<WorksheetValue> fixed = args;
  Outcome<WorksheetValue> result = CallChecked(method, args);
  if (!result.ok()) return;
  fixed.resize(method.params.size(), WorksheetValue::Missing());
  if (std::unique_ptr<ColumnBody> column = method.prepare_column(fixed, 0)) {
    const Outcome<WorksheetValue> row = Lorvane().CallColumn(method, *column, fixed[0]);
    Require(row.ok() && SameValue(*row, *result), "the column body disagrees with the call",
            std::string(method.name) + Describe(fixed) + " gave " + Describe(*result) + ", as a column " +
                (row.ok() ? Describe(*row) : std::string("a failure")));
  }
  if (method.name == "lvCOUNTINCELL") {
    Require(result->is_number() && result->number() >= 0 && std::floor(result->number()) == result->number(),
            "lvCOUNTINCELL gave something else than a count", Describe(args) + " gave " + Describe(*result));
  } else if (method.name == "lvSEARCH" && error_not_found) {
    CheckSearchResultKind(*result);
  } else if (error_not_found && !(method.name == "lvREPLACE" && args[2].is_missing())) {
    // (lvREPLACE with its replacement left out searches, as the engine does then.)
    Require(result->is_text() || IsNotFound(*result), "a replacement or word that is not a Text",
            std::string(method.name) + Describe(args) + " gave " + Describe(*result));
  }
}

}  // namespace
}  // namespace lorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  FuzzedDataProvider in(data, size);
  static const MethodSpec* const search = FindMethod("lvSEARCH");
  static const MethodSpec* const replace = FindMethod("lvREPLACE");
  static const MethodSpec* const count = FindMethod("lvCOUNTINCELL");
  static const MethodSpec* const word = FindMethod("lvGETWORD");
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: fuzz::FuzzSymmetry(in, *search, 8); break;
    case 1: fuzz::FuzzSymmetry(in, *replace, 7); break;
    case 2: fuzz::FuzzSymmetry(in, *word, 4); break;
    case 3: fuzz::FuzzAnyArguments(in, *search); break;
    case 4: fuzz::FuzzAnyArguments(in, *replace); break;
    case 5: fuzz::FuzzAnyArguments(in, *count); break;
    default: fuzz::FuzzAnyArguments(in, *word); break;
  }
  return 0;
}

// The filter engines through lvEXCLUDE, lvEXCLUDENOTNUM, lvEXTRACT and lvEXTRACTNUM.
//
// Properties, for a fuzzed text and fuzzed items (texts):
// - each function gives a Text;
// - exclusion gives a text never longer than its input, and without number mode a
//   subsequence of it; with one-character items it is exactly the text without them;
// - extraction with one-character items gives exactly the text's characters that are
//   items, in order, and with items of any length a text made of the items' characters;
// - in number mode, every character kept is one that can make up a number;
// - any list of values of any kind gives a Text or a failure status (no trap), and the
//   body prepared for a column in any element of the list gives, with that element as
//   its cell, what the call gives: the same Text or a failure with the same code.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"

namespace lorvane::fuzz {
namespace {

bool IsNumberCharacter(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u',' || unit == u'-' || unit == u'+' ||
         unit == u'E' || unit == u'e';
}

std::u16string Filter(std::string_view name, const std::u16string& text, const std::vector<std::u16string>& items) {
  std::vector<WorksheetValue> list = {WorksheetValue::Text(text)};
  for (const std::u16string& item : items) list.push_back(WorksheetValue::Text(item));
  std::vector<WorksheetValue> args = {WorksheetValue::Array(ArrayValue::OneDimensional(std::move(list)))};
  Outcome<WorksheetValue> result = CallChecked(*FindMethod(name), args);
  Require(result.ok() && result->is_text(), "a filter of texts gave no Text", name);
  return result->text();
}

void CheckTexts(FuzzedDataProvider& in) {
  std::u16string text = FuzzText(in, 48);
  if (text.empty()) text = u"x";  // the first non-empty text is the one filtered
  std::vector<std::u16string> items;
  bool single = true;
  for (std::size_t i = 0, n = in.ConsumeIntegralInRange<std::size_t>(0, 4); i < n; ++i) {
    items.push_back(FuzzText(in, in.ConsumeBool() ? 1 : 3));
    single = single && items.back().size() <= 1;
  }
  auto is_item = [&](char16_t unit) {
    return std::any_of(items.begin(), items.end(), [&](const std::u16string& item) { return item.size() == 1 && item[0] == unit; });
  };
  auto in_items = [&](char16_t unit) {
    return std::any_of(items.begin(), items.end(), [&](const std::u16string& item) { return item.find(unit) != std::u16string::npos; });
  };
  const std::string where = Utf16ToUtf8(text);

  const std::u16string excluded = Filter("lvEXCLUDE", text, items);
  Require(IsSubsequence(excluded, text), "exclusion gave what is not in the text", where);
  std::u16string without = text;
  std::erase_if(without, is_item);
  if (single) Require(excluded == without, "exclusion of single characters missed or took one", where);

  const std::u16string excluded_number = Filter("lvEXCLUDENOTNUM", text, items);
  Require(excluded_number.size() <= text.size(), "exclusion in number mode gave a longer text", where);
  Require(std::all_of(excluded_number.begin(), excluded_number.end(), IsNumberCharacter),
          "exclusion in number mode kept a character of no number", where);

  const std::u16string extracted = Filter("lvEXTRACT", text, items);
  Require(std::all_of(extracted.begin(), extracted.end(), in_items), "extraction gave a character of no item", where);
  std::u16string picked;
  std::copy_if(text.begin(), text.end(), std::back_inserter(picked), is_item);
  if (single) Require(extracted == picked, "extraction of single characters missed or took one", where);

  const std::u16string extracted_number = Filter("lvEXTRACTNUM", text, items);
  Require(std::all_of(extracted_number.begin(), extracted_number.end(),
                      [&](char16_t unit) { return in_items(unit) || IsNumberCharacter(unit); }),
          "extraction in number mode gave a character of no item and no number", where);
}

// An instance whose single calls all take the general way, for the reference.
clsLorvane& GeneralLorvane() {
  static std::unique_ptr<clsLorvane> instance = [] {
    auto created = CreateInstance();
    if (!created) Broken("the component cannot be created");
    (*created)->UsePreparedCalls(false);
    return std::move(*created);
  }();
  return *instance;
}

// The column way in every element of `list` against the general call's `called`.
void CheckColumns(const MethodSpec& method, const WorksheetValue& list, const Outcome<WorksheetValue>& called) {
  const ArrayValue& array = list.array();
  for (std::size_t e = 0; e < array.extent(1); ++e) {
    std::vector<WorksheetValue> fixed = GeneralArguments(std::vector<WorksheetValue>{list}, ColumnPlace{0, e},
                                                         WorksheetValue::Missing());
    const std::unique_ptr<ColumnBody> column = method.prepare_column(fixed, e);
    if (!column) continue;
    for (int row = 0; row < 2; ++row) {
      const Outcome<WorksheetValue> got = Lorvane().CallColumn(method, *column, array.at_offset(e, 0));
      Require(got.ok() == called.ok(), "the column way and the call disagree on failing", method.name);
      if (got.ok()) {
        Require(got.value() == called.value(), "the column way gave another text", Utf16ToUtf8(got->text()));
      } else {
        Require(got.failure().code == called.failure().code, "the column way failed otherwise", method.name);
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    fuzz::CheckTexts(in);
    return 0;
  }
  static constexpr std::string_view kNames[] = {"lvEXCLUDE", "lvEXCLUDENOTNUM", "lvEXTRACT", "lvEXTRACTNUM"};
  const std::string_view name = kNames[in.ConsumeIntegralInRange<std::size_t>(0, 3)];
  std::vector<WorksheetValue> args;
  if (in.ConsumeBool()) {
    args.push_back(fuzz::FuzzValue(in));
  } else {
    std::vector<WorksheetValue> list = fuzz::FuzzArguments(in, 0, 5);
    args.push_back(WorksheetValue::Array(ArrayValue::OneDimensional(std::move(list), in.ConsumeIntegralInRange(-3, 3))));
  }
  const WorksheetValue list = args[0];
  Outcome<WorksheetValue> result = fuzz::CallChecked(*FindMethod(name), args);
  if (result.ok()) fuzz::Require(result->is_text(), "a filter gave no Text", fuzz::Describe(*result));
  if (list.is_array() && list.array().dimensions() == 1) {
    std::vector<WorksheetValue> general = {list};
    const Outcome<WorksheetValue> reference = fuzz::GeneralLorvane().Call(*FindMethod(name), general);
    fuzz::CheckColumns(*FindMethod(name), list, reference);
  }
  return 0;
}

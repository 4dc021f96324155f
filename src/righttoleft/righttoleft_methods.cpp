// lvREVERSE and the right-to-left versions of the host's FIND, SEARCH, REPLACE, MID and
// SUBSTITUTE.
#include <algorithm>
#include <optional>

#include "component/held_row_value.h"
#include "component/method_table.h"
#include "component/values/conversions.h"
#include "component/values/text_primitives.h"
#include "platform/builtin_host.h"
#include "platform/spreadsheet_host.h"
#include "platform/wildcard_pattern.h"
#include "righttoleft/from_the_right.h"
#include "righttoleft/reverse_text.h"
#include "righttoleft/search_escapes.h"

namespace lorvane {

namespace {

constexpr ParamSpec kReverseParams[] = {
    {.name = "text", .kind = ParamKind::kText, .description = "The text to reverse."}};
constexpr ParamSpec kWithinTextParam = {
    .name = "within_text",
    .kind = ParamKind::kText,
    .description = "The text to search in; a number is searched in its number text."};
constexpr ParamSpec kStartNumParam = {
    .name = "start_num",
    .kind = ParamKind::kWholeNumber,
    .optional = true,
    .description =
        "The character, counted from the right (the last is 1), at which the search starts going left; "
        "handed to the host as given.",
    .default_value = DefaultValue::Number(1)};
constexpr ParamSpec kFindParams[] = {
    {.name = "find_text", .kind = ParamKind::kText, .description = "The text to find."},
    kWithinTextParam,
    kStartNumParam};
constexpr ParamSpec kSearchParams[] = {
    {.name = "find_text",
     .kind = ParamKind::kText,
     .description = "The text to find, with ? for any one character, * for any run of characters and ~ before a "
                    "character to take it literally. The function writes its rewritten form back (see the help)."},
    kWithinTextParam,
    kStartNumParam,
};
constexpr ParamSpec kReplaceParams[] = {
    {.name = "old_text", .kind = ParamKind::kText, .description = "The text in which to replace characters."},
    {.name = "start_num",
     .kind = ParamKind::kWholeNumber,
     .description = "The position, counted from the right (the last character is 1), of the rightmost character to "
                    "replace."},
    {.name = "num_chars",
     .kind = ParamKind::kWholeNumber,
     .description = "How many characters to replace, going left from start_num; 0 inserts."},
    {.name = "new_text", .kind = ParamKind::kText, .description = "The replacement, in its normal reading order."},
};
constexpr ParamSpec kMidParams[] = {
    {.name = "text", .kind = ParamKind::kText, .description = "The text; a number is cut from its number text."},
    {.name = "start_num",
     .kind = ParamKind::kWholeNumber,
     .description = "The position, counted from the right (the last character is 1), of the rightmost character to "
                    "return; rounded to a whole number, halves to even."},
    {.name = "num_chars",
     .kind = ParamKind::kWholeNumber,
     .description = "How many characters to return, going left from start_num."},
};
constexpr ParamSpec kSubstituteParams[] = {
    {.name = "text", .kind = ParamKind::kText, .description = "The text."},
    {.name = "old_text",
     .kind = ParamKind::kText,
     .description = "The text to replace (case-sensitive, no wildcards)."},
    {.name = "new_text", .kind = ParamKind::kText, .description = "The replacement, in its normal reading order."},
    {.name = "instance_num",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Which occurrence to replace, counted from the right.",
     .default_text = "every occurrence"},
};

Outcome<WorksheetValue> Reversed(const WorksheetValue& text) {
  if (const std::u16string* in_place = TextInPlace(text)) return WorksheetValue::Text(ReverseText(*in_place));
  // Read loosely, so that an error value is reversed in its text ("Error 2015").
  LV_ASSIGN(const std::u16string loose, ToTextLoose(text));
  return WorksheetValue::Text(ReverseText(loose));
}

Outcome<WorksheetValue> lvREVERSE(FunctionContext&, Arguments args) { return Reversed(args[0]); }

// lvREVERSE over a column: nothing is fixed, but a row then costs no argument list.
class ReverseColumn final : public ColumnBodyWithArguments {
 public:
  explicit ReverseColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() { return true; }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    const std::u16string* in_place = TextInPlace(cell);
    if (in_place == nullptr) return Reversed(cell);
    std::u16string reversed = self.TakeSpareText();
    ReverseTextInto(*in_place, reversed);
    return WorksheetValue::Text(std::move(reversed));
  }
};

Outcome<WorksheetValue> ReversedTextValue(const WorksheetValue& value) {
  LV_ASSIGN(std::u16string reversed, ReverseText(value));
  return WorksheetValue::Text(std::move(reversed));
}

// ReversedTextValue of a row's cell written into `reversed`, a Text whose storage a column
// body keeps from row to row; fails where ReverseText fails.
Status ReverseInto(const WorksheetValue& cell, WorksheetValue& reversed) {
  if (const std::u16string* text = TextInPlace(cell)) {
    ReverseTextInto(*text, reversed.TextToRefill());
    return Ok();
  }
  LV_ASSIGN(reversed, ReversedTextValue(cell));
  return Ok();
}

// lvFINDR and lvSEARCHR: the host's FIND or SEARCH on the reversed texts, its answer
// unchanged; start_num goes to the host as given, or not at all when omitted.
using HostFind = Outcome<WorksheetValue> (platform::SpreadsheetHost::*)(const WorksheetValue&, const WorksheetValue&,
                                                                         const WorksheetValue&);
Outcome<WorksheetValue> FindFromTheRight(FunctionContext& self, HostFind find, const WorksheetValue& reversed_find,
                                         const WorksheetValue& within_text, const WorksheetValue& start_num) {
  LV_ASSIGN(std::u16string reversed_within, ReverseText(within_text));
  return (self.host().*find)(reversed_find, WorksheetValue::Text(std::move(reversed_within)), start_num);
}

// find_text reversed, as lvFINDR hands it to the host.
Outcome<WorksheetValue> ReversedFindText(const WorksheetValue& find_text) {
  LV_ASSIGN(const std::u16string text, ToText(find_text));
  return WorksheetValue::Text(ReverseText(text));
}

// find_text rewritten so that each "~" escape still stands before its character once the
// text is reversed (lvSEARCHR writes it back), and reversed.
Outcome<WorksheetValue> ReversedSearchText(WorksheetValue& find_text) {
  LV_ASSIGN(const std::u16string text, ToText(find_text));
  std::u16string rewritten = KeepEscapesThroughReversal(text);
  find_text = WorksheetValue::Text(rewritten);
  return WorksheetValue::Text(ReverseText(rewritten));
}

Outcome<WorksheetValue> lvFINDR(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const WorksheetValue reversed_find, ReversedFindText(args[0]));
  return FindFromTheRight(self, &platform::SpreadsheetHost::Find, reversed_find, args[1], args[2]);
}

Outcome<WorksheetValue> lvSEARCHR(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const WorksheetValue reversed_find, ReversedSearchText(args[0]));
  return FindFromTheRight(self, &platform::SpreadsheetHost::Search, reversed_find, args[1], args[2]);
}

// The texts go to the host reversed; its answer comes back reversed again.
Outcome<WorksheetValue> ReplaceFromTheRight(FunctionContext& self, const WorksheetValue& reversed_old,
                                            const WorksheetValue& start_num, const WorksheetValue& num_chars,
                                            const WorksheetValue& reversed_new) {
  LV_ASSIGN(WorksheetValue replaced, self.host().Replace(reversed_old, start_num, num_chars, reversed_new));
  LV_ASSIGN(std::u16string result, ReverseText(std::move(replaced)));
  return WorksheetValue::Text(std::move(result));
}

Outcome<WorksheetValue> lvREPLACER(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const WorksheetValue reversed_old, ReversedTextValue(args[0]));
  LV_ASSIGN(const WorksheetValue reversed_new, ReversedTextValue(args[3]));
  return ReplaceFromTheRight(self, reversed_old, args[1], args[2], reversed_new);
}

// start_num and num_chars as lvMIDR reads them.
struct MidCut {
  int32_t start = 0;
  std::optional<int64_t> count;
};
Outcome<MidCut> ReadMidCut(const WorksheetValue& start_num, const WorksheetValue& num_chars) {
  MidCut cut;
  LV_ASSIGN(cut.start, ToWholeNumber(start_num));
  if (!num_chars.is_missing()) {
    LV_ASSIGN(cut.count, ToWholeNumber(num_chars));
  }
  return cut;
}

Outcome<WorksheetValue> MidFromTheRight(std::u16string_view reversed, const MidCut& cut) {
  LV_ASSIGN(std::u16string part, MidText(reversed, cut.start, cut.count));
  std::reverse(part.begin(), part.end());
  return WorksheetValue::Text(std::move(part));
}

Outcome<WorksheetValue> lvMIDR(FunctionContext&, Arguments args) {
  LV_ASSIGN(const std::u16string text, ReverseText(args[0]));
  LV_ASSIGN(const MidCut cut, ReadMidCut(args[1], args[2]));
  return MidFromTheRight(text, cut);
}

Outcome<WorksheetValue> SubstituteFromTheRight(FunctionContext& self, const WorksheetValue& reversed,
                                               const WorksheetValue& reversed_old, const WorksheetValue& reversed_new,
                                               const WorksheetValue& instance_num) {
  LV_ASSIGN(WorksheetValue substituted, self.host().Substitute(reversed, reversed_old, reversed_new, instance_num));
  LV_ASSIGN(std::u16string result, ReverseText(std::move(substituted)));
  return WorksheetValue::Text(std::move(result));
}

Outcome<WorksheetValue> lvSUBSTITUTER(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const WorksheetValue reversed, ReversedTextValue(args[0]));
  LV_ASSIGN(const WorksheetValue reversed_old, ReversedTextValue(args[1]));
  LV_ASSIGN(const WorksheetValue reversed_new, ReversedTextValue(args[2]));
  return SubstituteFromTheRight(self, reversed, reversed_old, reversed_new, args[3]);
}

// The column bodies: the fixed texts converted once, the cell per row. Each conversion of
// a fixed argument fails or succeeds the same on every row; arguments that fail one take
// the general way. A cell is read before the fixed arguments in the general way only where
// its failure comes first (lvREPLACER, lvMIDR, lvSUBSTITUTER read it first; lvFINDR and
// lvSEARCHR read find_text first, which the body then has read).
//
// With the built-in host, lvFINDR, lvREPLACER, lvSUBSTITUTER and lvSEARCHR of a find text
// without wildcards, of a text cell, are answered on the texts as they are
// (from_the_right.h), and lvMIDR of one with any host (it calls none): no reversal, and the
// result in the storage the caller gave back. lvSEARCHR with wildcards asks the host for
// an offset (SearchOffset). A row that the host would fail gives "#VALUE!" at once, the
// result that the functions' trap makes of any failure. Other hosts, and cells that are
// no text, take the texts reversed, which a body makes only then.
//
// Where another argument varies too (lvFINDR([other], [name])), a body takes the row's
// value (Rebind) as its preparation would have taken it: a text converted again, a
// position the host reads held as it is, lvMIDR's number read again. A value whose
// conversion fails, or a Missing (which the general way would default), is refused, so
// that the caller prepares again and the general way gives the row's failure.

// Holds a row's `value` as the argument `held` that a body passes on unread; false for a
// Missing, which the general way would give its default.
bool HoldPassedValue(WorksheetValue& held, const WorksheetValue& value) {
  if (value.is_missing()) return false;
  HoldRowValue(held, value);
  return true;
}

// A text argument of a body as ToText reads it, and its reversal, made when a host call
// needs it and kept until the text changes. A text taken from the row is kept in the
// argument that holds it (one copy a row, not two).
class BodyText {
 public:
  BodyText() = default;
  BodyText(const BodyText&) = delete;  // text() may point into the body itself
  BodyText& operator=(const BodyText&) = delete;

  // Reads `value`; false (nothing changed) where its conversion fails.
  bool Read(const WorksheetValue& value) {
    if (const std::u16string* text = TextInPlace(value)) {
      text_.assign(*text);
    } else {
      Outcome<std::u16string> converted = ToText(value);
      if (!converted.ok()) return false;
      text_ = std::move(converted).value();
    }
    Changed(text_);
    return true;
  }
  // Reads a row's `value` as Read does into the argument `held`, as a Text; false (nothing
  // changed) for a Missing or a value that does not convert.
  bool Rebind(const WorksheetValue& value, WorksheetValue& held) {
    if (value.is_missing()) return false;
    if (const std::u16string* text = TextInPlace(value)) {
      RefillHeld(held).assign(*text);
      return true;
    }
    if (!Read(value)) return false;
    RefillHeld(held).assign(text_);
    return true;
  }
  // The text's storage, to be written in full: the body's own, or that of the argument
  // `held`, which then holds the text as a Text.
  std::u16string& Refill() { return Changed(text_); }
  std::u16string& RefillHeld(WorksheetValue& held) { return Changed(held.TextToRefill()); }

  const std::u16string& text() const { return *current_; }
  const WorksheetValue& Reversed() {
    if (!reversed_ready_) {
      ReverseTextInto(*current_, reversed_.TextToRefill());
      reversed_ready_ = true;
    }
    return reversed_;
  }

 private:
  std::u16string& Changed(std::u16string& text) {
    current_ = &text;
    reversed_ready_ = false;
    return text;
  }

  std::u16string text_;
  const std::u16string* current_ = &text_;  // text_, or the text of the argument that holds it
  WorksheetValue reversed_;
  bool reversed_ready_ = false;
};

// A result of from_the_right.h written into `out`: the text, or "#VALUE!" where the host
// would have failed (what the trap makes of the failure).
WorksheetValue TextOrValueError(bool answered, std::u16string& out) {
  return answered ? WorksheetValue::Text(std::move(out)) : ValueErrorText();
}

class FindColumn final : public ColumnBodyWithArguments {
 public:
  FindColumn(std::span<const WorksheetValue> fixed, HostFind find, bool search)
      : ColumnBodyWithArguments(fixed), find_(find), search_(search) {}
  bool Prepare() {
    if (!search_) return find_text_.Read(params_[0]);
    // lvSEARCHR writes its rewritten find text back, as the general way does.
    Outcome<WorksheetValue> reversed = ReversedSearchText(params_[0]);
    if (!reversed.ok()) return false;
    find_text_.Refill() = params_[0].text();
    literal_ = !platform::HasWildcards(find_text_.text());
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    platform::BuiltinHost* builtin = AsBuiltinHost(self.host());
    if (builtin == nullptr) {
      LV_TRY(ReverseInto(cell, reversed_within_));
      return (self.host().*find_)(find_text_.Reversed(), reversed_within_, params_[2]);
    }
    if (const std::u16string* within = TextInPlace(cell); within != nullptr && (!search_ || literal_)) {
      return PositionOrValueError(search_ ? SearchLiteralFromTheRight(find_text_.text(), *within, params_[2])
                                          : FindFromTheRight(find_text_.text(), *within, params_[2]));
    }
    LV_TRY(ReverseInto(cell, reversed_within_));
    if (!search_) return builtin->Find(find_text_.Reversed(), reversed_within_, params_[2]);
    LV_ASSIGN(const std::size_t offset, builtin->SearchOffset(find_text_.Reversed(), reversed_within_, params_[2]));
    return PositionOrValueError(offset == platform::WildcardPattern::npos ? std::nullopt
                                                                           : std::optional<std::size_t>(offset + 1));
  }
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (parameter == 2) return HoldPassedValue(params_[2], value);
    if (parameter != 0) return false;
    if (!search_) return find_text_.Rebind(value, params_[0]);
    // lvSEARCHR's find text rewritten as the general way rewrites it, and written back as
    // a Text (so that no host cell is held).
    if (value.is_missing()) return false;
    const std::u16string* text = TextInPlace(value);
    if (text == nullptr) {
      if (!read_.Read(value)) return false;
      text = &read_.text();
    }
    // The rewriting changes nothing in a text without "~", and no "?", "*" or "~" in it.
    literal_ = !platform::HasWildcards(*text);
    if (literal_) {
      find_text_.RefillHeld(params_[0]).assign(*text);
    } else {
      KeepEscapesThroughReversalInto(*text, find_text_.RefillHeld(params_[0]));
    }
    return true;
  }

 private:
  // A position counted from the right, or "#VALUE!" where the host finds nothing.
  static WorksheetValue PositionOrValueError(std::optional<std::size_t> position) {
    return position ? WorksheetValue::Number(static_cast<double>(*position)) : ValueErrorText();
  }

  const HostFind find_;
  const bool search_;
  BodyText find_text_;              // lvSEARCHR: rewritten
  bool literal_ = false;            // lvSEARCHR: the find text has no wildcards
  BodyText read_;                   // lvSEARCHR's row find text converted, before it is rewritten
  WorksheetValue reversed_within_;  // the row's cell reversed, in storage kept from row to row
};

std::unique_ptr<ColumnBody> PrepareFindRColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  if (varying != 1) return nullptr;
  auto body = std::make_unique<FindColumn>(fixed, &platform::SpreadsheetHost::Find, false);
  return body->Prepare() ? std::move(body) : nullptr;
}

std::unique_ptr<ColumnBody> PrepareSearchRColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  if (varying != 1) return nullptr;
  auto body = std::make_unique<FindColumn>(fixed, &platform::SpreadsheetHost::Search, true);
  return body->Prepare() ? std::move(body) : nullptr;
}

// The cell's text comes first: a cell that cannot be read fails before the fixed ones.
class ReplaceColumn final : public ColumnBodyWithArguments {
 public:
  explicit ReplaceColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() { return new_text_.Read(params_[3]); }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    if (AsBuiltinHost(self.host()) != nullptr) {
      if (const std::u16string* old = TextInPlace(cell)) {
        std::u16string out = self.TakeSpareText();
        const bool answered = ReplaceFromTheRightInto(*old, params_[1], params_[2], new_text_.text(), out);
        return TextOrValueError(answered, out);
      }
    }
    LV_TRY(ReverseInto(cell, reversed_old_));
    return ReplaceFromTheRight(self, reversed_old_, params_[1], params_[2], new_text_.Reversed());
  }
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (parameter == 1 || parameter == 2) return HoldPassedValue(params_[parameter], value);
    return parameter == 3 && new_text_.Rebind(value, params_[3]);
  }

 private:
  BodyText new_text_;
  WorksheetValue reversed_old_;  // the row's cell reversed, in storage kept from row to row
};

class MidColumn final : public ColumnBodyWithArguments {
 public:
  explicit MidColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() {
    Outcome<MidCut> cut = ReadMidCut(params_[1], params_[2]);
    if (!cut.ok()) return false;
    cut_ = cut.value();
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    if (const std::u16string* text = TextInPlace(cell)) {
      std::u16string out = self.TakeSpareText();
      return TextOrValueError(MidFromTheRightInto(*text, cut_.start, cut_.count, out), out);
    }
    LV_TRY(ReverseInto(cell, reversed_));
    return MidFromTheRight(reversed_.text(), cut_);
  }
  // Only the row's own number is read again: the other one read when the body was
  // prepared, or it would have none.
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if ((parameter != 1 && parameter != 2) || value.is_missing()) return false;
    const Outcome<int32_t> number = ToWholeNumber(value);
    if (!number.ok()) return false;
    if (parameter == 1) {
      cut_.start = *number;
    } else {
      cut_.count = *number;
    }
    HoldRowValue(params_[parameter], value);
    return true;
  }

 private:
  MidCut cut_;
  WorksheetValue reversed_;  // the row's cell reversed, in storage kept from row to row
};

class SubstituteColumn final : public ColumnBodyWithArguments {
 public:
  explicit SubstituteColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() { return old_text_.Read(params_[1]) && new_text_.Read(params_[2]); }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    if (AsBuiltinHost(self.host()) != nullptr) {
      if (const std::u16string* text = TextInPlace(cell)) {
        std::u16string out = self.TakeSpareText();
        const bool answered =
            SubstituteFromTheRightInto(*text, old_text_.text(), new_text_.text(), params_[3], starts_, out);
        return TextOrValueError(answered, out);
      }
    }
    LV_TRY(ReverseInto(cell, reversed_));
    return SubstituteFromTheRight(self, reversed_, old_text_.Reversed(), new_text_.Reversed(), params_[3]);
  }
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (parameter == 1) return old_text_.Rebind(value, params_[1]);
    if (parameter == 2) return new_text_.Rebind(value, params_[2]);
    return parameter == 3 && HoldPassedValue(params_[3], value);
  }

 private:
  BodyText old_text_, new_text_;
  std::vector<std::size_t> starts_;  // the occurrences of a row, storage kept from row to row
  WorksheetValue reversed_;          // the row's cell reversed, in storage kept from row to row
};

}  // namespace

extern const MethodSpec kReverseMethod = {
    .name = "lvREVERSE", .params = kReverseParams, .result = ResultKind::kValue, .failure = FailureResult::kCallFails,
    .summary = "Reverses the characters of a text.",
    .registration_row = 9, .registered_description = "Reverses the characters in text right to left.",
    .help = "Returns the text with its characters in reverse order, one UTF-16 code unit at a time. "
            "Numbers are reversed in their number text, in the user's locale; an error value in its "
            "text (\"Error\", a space and its number). An array or a range of several cells makes the call fail.\n\nExample: =lvREVERSE(\"abc\") gives cba.",
    .body = lvREVERSE,
    .prepare_column = PrepareColumnOf<ReverseColumn, 0>};

extern const MethodSpec kFindRMethod = {
    .name = "lvFINDR", .params = kFindParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "FIND from right to left.",
    .registration_row = 10,
    .registered_description = "Same as Excel's built-in FIND function, but searches from right to left.",
    .help = R"(FIND from right to left. Returns the position, counted from the right end of within_text (its last character is 1), of the last character of the rightmost occurrence of find_text, or the text "#VALUE!".

Both texts are reversed and handed to the host's FIND, whose answer is returned unchanged; so start_num counts from the right as well: the occurrence found is the rightmost one whose last character is the start_num-th character from the right or lies further left. FIND compares letter case and knows no wildcards. A number is searched in its number text.

Returns a Number, or the text "#VALUE!" (not an error value) when find_text does not occur, when start_num is below 1, beyond the length of within_text or not a number, and when an argument is an error value, an array or a range of several cells.

Examples:
  =lvFINDR("b", "abcabc") gives 2: the last "b" is the second character from the right.
  =lvFINDR("bc", "abcabc") gives 1; =lvFINDR("bc", "abcabc", 2) gives 4.
  =lvFINDR("B", "abc") gives #VALUE! (case counts).
  =lvFINDR("2", 1231) gives 3.)",
    .body = lvFINDR,
    .prepare_column = PrepareFindRColumn, .call_cell = ColumnPlace{.parameter = 1}};

extern const MethodSpec kSearchRMethod = {
    .name = "lvSEARCHR", .params = kSearchParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "SEARCH from right to left.",
    .registration_row = 13,
    .registered_description = "Same as Excel's built-in SEARCH function, but searches from right to left.",
    .help = R"(SEARCH from right to left. Returns the position, counted from the right end of within_text (its last character is 1), of the last character of the rightmost match of find_text, or the text "#VALUE!".

As lvFINDR, with the host's SEARCH: letter case is ignored, "?" stands for any one character, "*" for any run of characters (none included), and "~" before a character takes it literally ("~?", "~*", "~~"). The pattern reads in its normal order: "a?c" matches "abc".

So that every "~" still escapes its own character once the text is reversed, each "~" with the character after it is swapped before the reversal ("~?" becomes "?~", "~*" becomes "*~", "~~" stays), and a "~" at the very end becomes "~~". This rewritten text is written back into the find_text argument.

Returns a Number, or the text "#VALUE!" (not an error value) when nothing matches, when start_num is below 1, beyond the length of within_text or not a number, and when an argument is an error value, an array or a range of several cells.

Examples:
  =lvSEARCHR("B", "abc") gives 2.
  =lvSEARCHR("a?c", "abcaxc") gives 1: the rightmost match ends at the last character.
  =lvSEARCHR("~?", "a?b?c") gives 2, and find_text then holds "?~".
  =lvSEARCHR("~*", "a*b*c") gives 2: a literal "*".)",
    .body = lvSEARCHR,
    .prepare_column = PrepareSearchRColumn, .call_cell = ColumnPlace{.parameter = 1}};

extern const MethodSpec kReplaceRMethod = {
    .name = "lvREPLACER", .params = kReplaceParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "REPLACE counted from the right.",
    .registration_row = 12,
    .registered_description = "Same as Excel's built-in REPLACE function, but searches from right to left.",
    .help = R"(REPLACE counted from the right. Replaces the num_chars characters that end at the start_num-th character from the right (the last character is 1) by new_text, which keeps its normal reading order.

Both texts are reversed and handed to the host's REPLACE with start_num and num_chars as given; its answer is reversed back. When fewer than num_chars characters lie to the left, the replaced stretch stops at the first character; num_chars 0 inserts new_text to the right of the start_num-th character from the right; a start_num beyond the length of the text puts new_text in front of it.

Returns a Text, or the text "#VALUE!" when start_num is below 1, num_chars is negative, either is not a number, or an argument is an error value, an array or a range of several cells.

Examples:
  =lvREPLACER("abcdef", 2, 3, "XY") gives abXYf.
  =lvREPLACER("abc", 5, 1, "X") gives Xabc.
  =lvREPLACER("abc", 1, 0, "X") gives abcX.)",
    .body = lvREPLACER,
    .prepare_column = PrepareColumnOf<ReplaceColumn, 0>, .call_cell = ColumnPlace{}};

extern const MethodSpec kMidRMethod = {
    .name = "lvMIDR", .params = kMidParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "MID counted from the right.",
    .registration_row = 11,
    .registered_description = "Same as Excel's built-in MID function, but searches from right to left.",
    .help = R"(MID counted from the right. Returns the num_chars characters that end at the start_num-th character from the right (the last character is 1), in their normal order: fewer when the text begins sooner, and "" when start_num is beyond the length of the text.

start_num and num_chars are rounded to whole numbers, an exact half going to the even neighbour (2.5 counts as 2, 3.5 as 4). A number is cut from its number text.

Returns a Text, or the text "#VALUE!" when start_num is below 1, num_chars is negative, either is not a number, or an argument is an error value, an array or a range of several cells.

Examples:
  =lvMIDR("abcdef", 2, 3) gives cde; =lvMIDR("abcdef", 1, 2) gives ef.
  =lvMIDR("abcdef", 5, 10) gives ab; =lvMIDR("abcdef", 7, 1) gives "".
  =lvMIDR(125, 1, 2) gives 25.)",
    .body = lvMIDR,
    .prepare_column = PrepareColumnOf<MidColumn, 0>, .call_cell = ColumnPlace{}};

extern const MethodSpec kSubstituteRMethod = {
    .name = "lvSUBSTITUTER", .params = kSubstituteParams, .result = ResultKind::kValue,
    .failure = FailureResult::kValueText,
    .summary = "SUBSTITUTE counted from the right.",
    .registration_row = 14,
    .registered_description = "Same as Excel's built-in SUBSTITUTE function, but searches from right to left.",
    .help = R"(SUBSTITUTE counted from the right. Replaces old_text by new_text: every occurrence, or with instance_num only the instance_num-th occurrence counted from the right. Occurrences are sought from the right end leftwards without overlapping, so where two could overlap the one further right wins. Both texts keep their normal reading order; letter case counts and there are no wildcards.

All three texts are reversed and handed to the host's SUBSTITUTE (with instance_num as given, when it is given); its answer is reversed back. An empty old_text, or an instance_num larger than the number of occurrences, leaves the text as it is.

Returns a Text, or the text "#VALUE!" when instance_num is below 1 or not a number, or an argument is an error value, an array or a range of several cells.

Examples:
  =lvSUBSTITUTER("a-b-c", "-", "+") gives a+b+c; with instance_num 1 it gives a-b+c.
  =lvSUBSTITUTER("aaa", "aa", "X") gives aX (SUBSTITUTE from the left gives Xa).
  =lvSUBSTITUTER("abab", "ab", "xy", 1) gives abxy.)",
    .body = lvSUBSTITUTER,
    .prepare_column = PrepareColumnOf<SubstituteColumn, 0>, .call_cell = ColumnPlace{}};

}  // namespace lorvane

// lvREGEX: the user's own regular expression, with a choice of what to return.
//
// The pattern and the replacement go to the regular-expression service unchanged, so
// users get its JavaScript-style dialect and replacement tokens. This function adds the
// defaults (written back into the caller's arguments), the choice between searching and
// replacing, and the kind of result.
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "component/held_row_value.h"
#include "component/values/comparisons.h"
#include "component/values/conversions.h"
#include "formula/formula_functions.h"
#include "platform/compiled_regex.h"
#include "platform/regex_replacement.h"
#include "platform/regex_service.h"
#include "platform/same_units.h"

namespace lorvane::formula {

namespace {

enum Param : std::size_t { kStringToSearch, kRegex, kCaseSensitive, kReplaceText, kReturnType, kNotFoundReturn };

// Whether a replace_text that equals "" still replaces: only for return_type 0 or -1.
Outcome<bool> EmptyReplacementReplaces(const WorksheetValue& return_type) {
  LV_ASSIGN(const bool zero, EqualsNumber(return_type, 0));
  if (zero) return true;
  return EqualsNumber(return_type, -1);
}

// Decides between search (false) and replacement (true), writing the default return_type.
Outcome<bool> ChooseReplacement(Arguments args) {
  WorksheetValue& replace_text = args[kReplaceText];
  WorksheetValue& return_type = args[kReturnType];
  if (replace_text.is_missing()) {
    if (return_type.is_missing()) return_type = WorksheetValue::Number(1);
    return false;
  }
  // A text (or a cell holding one) equals "" exactly when it is empty: told without the
  // copy that the general comparison makes of it.
  bool empty = false;
  if (const std::u16string* in_place = TextInPlace(replace_text)) {
    empty = in_place->empty();
  } else {
    LV_ASSIGN(const std::strong_ordering against_empty, CompareWithText(replace_text, u""));
    empty = against_empty == std::strong_ordering::equal;
  }
  if (!empty) {
    if (return_type.is_missing()) return_type = WorksheetValue::Number(0);
    return true;
  }
  // An empty replacement deletes the match by default, but with any return_type other
  // than 0 or -1 the user asked for a search result.
  if (return_type.is_missing()) {
    return_type = WorksheetValue::Number(0);
    return true;
  }
  return EmptyReplacementReplaces(return_type);
}

// The return_type codes in the order they are compared; the second column says whether
// the code asks for every match.
constexpr std::array<std::pair<int, bool>, 9> kGlobalByReturnType = {{
    {-1, true}, {0, false}, {1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {6, true}, {7, true},
}};

// The return_type as one of the codes -1 to 7, or 0 for any other value (which acts as
// the default: the first match, its position).
Outcome<int> ReturnTypeCode(const WorksheetValue& return_type) {
  // A Number compares as itself, which is what EqualsNumber does with it (NaN equals
  // no code), without its copy and conversion for each of the nine codes.
  if (return_type.is_number()) {
    for (const auto& [code, global] : kGlobalByReturnType)
      if (return_type.number() == code) return code;
    return 0;
  }
  for (const auto& [code, global] : kGlobalByReturnType) {
    LV_ASSIGN(const bool equal, EqualsNumber(return_type, code));
    if (equal) return code;
  }
  return 0;
}

bool WantsAllMatches(int code) {
  for (const auto& [known, global] : kGlobalByReturnType)
    if (known == code) return global;
  return false;
}

// ToText of an argument that holds no text in place, into `storage`.
Status ConvertText(const WorksheetValue& value, std::u16string& storage, std::u16string_view& text) {
  LV_ASSIGN(storage, ToText(value));
  text = storage;
  return Ok();
}

// ToText of an argument, as a view: a Text argument (or a cell holding one) is used in
// place, since copying a long text costs as much as finding its first match. Inline, as
// it is most of the reading of a row's cell.
[[gnu::always_inline]] inline Status ReadText(const WorksheetValue& value, std::u16string& storage,
                                              std::u16string_view& text) {
  if (const std::u16string* in_place = TextInPlace(value)) {
    text = *in_place;
    return Ok();
  }
  return ConvertText(value, storage, text);
}

WorksheetValue OneDimensionalResult(std::vector<WorksheetValue> elements) {
  return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(elements), 1));
}

// `storage` holds the text of a result of the first match's text (a column body passes
// the text that its host gave back, so that a row's result costs no allocation).
WorksheetValue SearchResult(int code, std::u16string_view text, const std::vector<platform::RegexMatch>& matches,
                            std::u16string storage = {}) {
  const platform::RegexMatch& first = matches.front();
  auto position = [](const platform::RegexMatch& match) {
    return WorksheetValue::Number(static_cast<double>(match.first_index) + 1);
  };
  auto length = [](const platform::RegexMatch& match) { return WorksheetValue::Number(match.length); };
  // One element a match, made by add(elements, match) in its place in the list (a text
  // without a move of it).
  auto column = [&](auto&& add) {
    std::vector<WorksheetValue> elements;
    elements.reserve(matches.size());
    for (const platform::RegexMatch& match : matches) add(elements, match);
    return OneDimensionalResult(std::move(elements));
  };
  switch (code) {
    case 2: return length(first);
    case 3:
      storage.assign(platform::MatchValue(text, first));
      return WorksheetValue::Text(std::move(storage));
    case 4: return WorksheetValue::Number(static_cast<double>(matches.size()));
    case 5: return column([&](auto& elements, const auto& match) { elements.push_back(position(match)); });
    case 6: return column([&](auto& elements, const auto& match) { elements.push_back(length(match)); });
    case 7:
      return column([&](auto& elements, const auto& match) {
        elements.emplace_back(WorksheetValue::TextCopy{}, platform::MatchValue(text, match));
      });
    default: return position(first);  // 1, -1, 0 and every other value
  }
}

// What a call of lvREGEX does with its text, once the other arguments are read.
struct RegexSettings {
  bool ignore_case = false;
  bool replacing = false;
  int code = 0;  // ReturnTypeCode
  std::u16string_view pattern, replacement;
};

// What replace_text decides, read after case_sensitive: search or replacement (writing
// the default of return_type), and the return type.
Status ReadReplacement(Arguments args, RegexSettings& settings) {
  LV_ASSIGN(settings.replacing, ChooseReplacement(args));
  LV_ASSIGN(settings.code, ReturnTypeCode(args[kReturnType]));
  return Ok();
}
// The replacement's text, when replacing; the view points into `args` or the storage.
Status ReadReplacementText(Arguments args, std::u16string& replacement_storage, RegexSettings& settings) {
  if (settings.replacing) LV_TRY(ReadText(args[kReplaceText], replacement_storage, settings.replacement));
  return Ok();
}

// The defaults written back, then the other arguments read, in the order of the call's
// steps; the views point into `args` or into the storages.
Status ReadSettings(Arguments args, std::u16string& pattern_storage, std::u16string& replacement_storage,
                    RegexSettings& settings) {
  if (args[kCaseSensitive].is_missing()) args[kCaseSensitive] = WorksheetValue::Boolean(true);
  if (args[kNotFoundReturn].is_missing()) args[kNotFoundReturn] = ValueErrorText();
  LV_ASSIGN(const bool case_sensitive, ToBoolean(args[kCaseSensitive]));
  settings.ignore_case = !case_sensitive;
  LV_TRY(ReadReplacement(args, settings));
  LV_TRY(ReadText(args[kRegex], pattern_storage, settings.pattern));
  return ReadReplacementText(args, replacement_storage, settings);
}

// The search or replacement of one text, with the service set for the pattern, its
// case and whether every match counts. Test keeps the first match it finds, from which
// the replacement or the list of matches goes on: the text is read once.
Outcome<WorksheetValue> RunRegex(platform::RegexService& regex, const RegexSettings& settings, std::u16string_view text,
                                 const WorksheetValue& not_found_return) {
  LV_ASSIGN(const bool found, regex.Test(text));
  if (!found) return not_found_return;
  if (settings.replacing) {
    LV_ASSIGN(std::u16string changed, regex.Replace(text, settings.replacement));
    return WorksheetValue::Text(std::move(changed));
  }
  LV_ASSIGN(const std::vector<platform::RegexMatch> matches, regex.Execute(text));
  if (matches.empty()) return not_found_return;  // the service promised a match; be safe
  return SearchResult(settings.code, text, matches);
}

Outcome<WorksheetValue> RunRegex(const RegexSettings& settings, std::u16string_view text,
                                 const WorksheetValue& not_found_return) {
  platform::RegexService regex;
  regex.SetIgnoreCase(settings.ignore_case);
  regex.SetGlobal(WantsAllMatches(settings.code));
  regex.SetPattern(settings.pattern);
  return RunRegex(regex, settings, text, not_found_return);
}

// lvREGEX over a column of cells in string_to_search: the defaults, the switch, the choice
// between search and replacement, the return type and the texts of the pattern and the
// replacement read once. Each of those steps fails or succeeds the same on every row,
// and a call whose fixed arguments fail one takes the general way. The pattern is the
// body's own, compiled once (one from the rows' cells once while it keeps coming), and
// the replacement's template is read once, at the first row that matches; a row
// searches for its first match once and goes on from it, as the service's Test and then
// its Replace or Execute do (each with its own budget), without the copy of the text
// that the service keeps between the two.
class RegexColumn final : public ColumnBodyWithArguments {
 public:
  explicit RegexColumn(std::span<const WorksheetValue> fixed)
      : ColumnBodyWithArguments(fixed), given_return_type_(fixed[kReturnType]) {}
  bool Prepare() {
    if (!ReadSettings(params_, pattern_storage_, replacement_storage_, settings_).ok()) return false;
    UsePattern();
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    if (row_not_found_ == nullptr) return RunRow(self, cell, params_[kNotFoundReturn]);
    const WorksheetValue& not_found_return = *row_not_found_;
    row_not_found_ = nullptr;
    Outcome<WorksheetValue> outcome = RunRow(self, cell, not_found_return);
    // The trap reads the row's not_found_return from arguments().
    if (!outcome.ok()) HoldRowValue(params_[kNotFoundReturn], not_found_return);
    return outcome;
  }
  Outcome<WorksheetValue> RunRow(FunctionContext& self, const WorksheetValue& cell,
                                 const WorksheetValue& not_found_return) {
    std::u16string_view text;
    LV_TRY(ReadText(cell, text_storage_, text));
    platform::CompiledRegex& regex = *patterns_[current_].regex;
    // A pattern that the service rejects fails every row into the trap, which gives
    // not_found_return: given at once, without a copy of the failure's message a row.
    if (!regex.status().ok()) return not_found_return;
    LV_TRY(regex.PrepareToScan(text));
    platform::CompiledRegex::Budget first_budget;
    LV_ASSIGN(const bool found, regex.Find(text, 0, first_budget));
    if (!found) return not_found_return;
    const bool all = WantsAllMatches(settings_.code);
    const std::size_t next = platform::CompiledRegex::NextStart(0, regex.groups());
    platform::CompiledRegex::Budget rest_budget;
    if (settings_.replacing) {
      if (!expansion_ready_) {
        expansion_.Assign(settings_.replacement, regex);
        expansion_ready_ = true;
      }
      platform::ReplacedText changed(text, expansion_, self.TakeSpareText());
      if (changed.Add(regex.groups()) && all)
        LV_TRY(regex.Scan(text, next, true, rest_budget, [&](std::span<const std::size_t> groups) { return changed.Add(groups); }));
      LV_ASSIGN(std::u16string result, changed.Finish());
      return WorksheetValue::Text(std::move(result));
    }
    matches_.assign(1, platform::MatchOf(regex.groups()));
    if (all) {
      LV_TRY(regex.Scan(text, next, true, rest_budget, [&](std::span<const std::size_t> groups) {
        matches_.push_back(platform::MatchOf(groups));
        return true;
      }));
    }
    return SearchResult(settings_.code, text, matches_, settings_.code == 3 ? self.TakeSpareText() : std::u16string());
  }
  // not_found_return is only given back (by the body or the trap), so a row may bring its
  // own (lvREGEX([name], "[0-9]+", , "#", -1, [name])). Its default, "#VALUE!", stands
  // only for an omitted one, which a row never brings. The row's value is read where the
  // row holds it, during the Run that follows (a caller rebinds a row's values and runs
  // the row at once), and held as an argument only for the trap of a row that fails.
  // A row's own replace_text is read as the preparation read the given one: it decides
  // between search and replacement and so the default of return_type, which goes back to
  // the given value first (the other defaults are the same whatever it holds); the pattern
  // stays as it was compiled.
  // A row's own pattern (lvREGEX([name], [other])) is the only argument that it changes:
  // it is compiled unless one of the last few rows brought it already (UsePattern). It is
  // not held as an argument: the kept pattern holds its units, and the trap reads none
  // but not_found_return.
  // A value that the preparation could not read gives false, and so the general way.
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (value.is_missing()) return false;
    switch (parameter) {
      case kNotFoundReturn:
        row_not_found_ = &value;
        return true;
      case kReplaceText:
        params_[kReturnType] = given_return_type_;
        HoldRowValue(params_[kReplaceText], value);
        if (!ReadReplacement(params_, settings_).ok()) return false;
        expansion_ready_ = false;
        return ReadReplacementText(params_, replacement_storage_, settings_).ok();
      case kRegex:
        if (!ReadText(value, pattern_storage_, settings_.pattern).ok()) return false;
        UsePattern();
        return true;
      default:
        return false;
    }
  }

 private:
  // Patterns kept by the body: a pattern from the rows' cells that comes again before this
  // many others have come is not compiled again.
  static constexpr std::size_t kPatterns = 8;

  // Makes the settings' pattern the current one: found among the kept ones, or compiled in
  // the place of the one used longest ago (into its storage, where nothing else holds
  // it). A new pattern starts its count towards JIT compilation from nothing, so one that
  // serves a single short cell is never JIT-compiled.
  void UsePattern() {
    expansion_ready_ = false;
    const std::u16string_view pattern = settings_.pattern;
    std::size_t oldest = 0;
    for (std::size_t k = 0; k < kept_count_; ++k) {
      // The letter case is the body's, the same for all.
      const std::u16string& kept = patterns_[k].regex->pattern();
      if (kept.size() == pattern.size() && platform::SameUnits(kept.data(), pattern.data(), pattern.size())) {
        Use(k);
        return;
      }
      if (patterns_[k].used < patterns_[oldest].used) oldest = k;
    }
    if (kept_count_ < kPatterns) {
      oldest = kept_count_++;
      patterns_[oldest].regex = platform::CompiledRegex::Compile(pattern, settings_.ignore_case);
    } else {
      platform::CompiledRegex::CompileInto(patterns_[oldest].regex, pattern, settings_.ignore_case);
    }
    Use(oldest);
  }
  void Use(std::size_t k) {
    current_ = k;
    patterns_[k].used = ++uses_;
    settings_.pattern = patterns_[k].regex->pattern();  // not the row's, which goes
  }

  const WorksheetValue given_return_type_;  // before its default
  // The settings' views point into params_ or these.
  std::u16string pattern_storage_, replacement_storage_, text_storage_;
  RegexSettings settings_;
  struct KeptPattern {
    std::shared_ptr<platform::CompiledRegex> regex;
    uint64_t used = 0;  // the value of uses_ when it was last made current
  };
  std::array<KeptPattern, kPatterns> patterns_;
  std::size_t kept_count_ = 0, current_ = 0;  // at least one kept once prepared
  uint64_t uses_ = 0;
  // The replacement read for the current pattern, once a row that replaces has matched.
  platform::ReplacementTemplate expansion_;
  bool expansion_ready_ = false;
  // The not_found_return that the row being run brought (Rebind), nullptr for the one
  // in params_.
  const WorksheetValue* row_not_found_ = nullptr;
  std::vector<platform::RegexMatch> matches_;  // a row's, in storage kept from row to row
};

}  // namespace

Outcome<WorksheetValue> RegexFunction(FunctionContext&, Arguments args) {
  // The views point into the arguments, which nothing writes from here on.
  std::u16string text_storage, pattern_storage, replacement_storage;
  RegexSettings settings;
  LV_TRY(ReadSettings(args, pattern_storage, replacement_storage, settings));
  std::u16string_view text;
  LV_TRY(ReadText(args[kStringToSearch], text_storage, text));
  return RunRegex(settings, text, args[kNotFoundReturn]);
}

std::unique_ptr<ColumnBody> PrepareRegexColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  return PrepareColumnOf<RegexColumn, kStringToSearch>(fixed, varying);
}

}  // namespace lorvane::formula

#include "platform/builtin_host.h"

#include <algorithm>

#include "component/values/text_primitives.h"
#include "platform/builtin_running_host.h"
#include "platform/spreadsheet_arguments.h"
#include "platform/wildcard_pattern.h"

namespace lorvane::platform {

namespace {

WorksheetValue Position(std::size_t offset) { return WorksheetValue::Number(static_cast<double>(offset + 1)); }

Failure NotFound() { return HostErrorFailure(u"#VALUE!: the text was not found"); }

}  // namespace

Outcome<std::size_t> SearchStartOffset(const WorksheetValue& start_num, std::size_t within_length) {
  if (start_num.is_missing()) {
    if (within_length == 0) return HostErrorFailure(u"#VALUE!: the start is beyond the end of the text");
    return std::size_t{0};
  }
  LV_ASSIGN(const int64_t start, SpreadsheetWholeNumber(start_num));
  if (start < 1) return HostErrorFailure(u"#VALUE!: the start must be at least 1");
  if (static_cast<uint64_t>(start) > within_length)
    return HostErrorFailure(u"#VALUE!: the start is beyond the end of the text");
  return static_cast<std::size_t>(start - 1);
}

Outcome<WorksheetValue> BuiltinHost::Find(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                          const WorksheetValue& start_num) {
  std::u16string find_storage, within_storage;
  LV_ASSIGN(const std::u16string_view find, SpreadsheetTextIn(find_text, find_storage));
  LV_ASSIGN(const std::u16string_view within, SpreadsheetTextIn(within_text, within_storage));
  LV_ASSIGN(const std::size_t from, SearchStartOffset(start_num, within.size()));
  const std::size_t found = within.find(find, from);
  if (found == std::u16string_view::npos) return NotFound();
  return Position(found);
}

Outcome<WorksheetValue> BuiltinHost::Search(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                            const WorksheetValue& start_num) {
  LV_ASSIGN(const std::size_t found, SearchOffset(find_text, within_text, start_num));
  if (found == WildcardPattern::npos) return NotFound();
  return Position(found);
}

Outcome<std::size_t> BuiltinHost::SearchOffset(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                               const WorksheetValue& start_num) {
  std::u16string find_storage, within_storage;
  LV_ASSIGN(const std::u16string_view find, SpreadsheetTextIn(find_text, find_storage));
  LV_ASSIGN(const std::u16string_view within, SpreadsheetTextIn(within_text, within_storage));
  LV_ASSIGN(const std::size_t from, SearchStartOffset(start_num, within.size()));
  // A column of cells is searched for one text: its pattern is prepared at the first
  // call and kept while the find text and the locale that upper-cased it stay the same
  // (known by its address and, should a new locale come at the address of a freed one, its
  // name, which names its case mapping).
  const UserLocale& locale = CurrentLocale();
  if (!search_.prepared || search_.find != find || search_.locale != &locale || search_.locale_name != locale.name()) {
    // A find text without "?", "*" or "~" compiles to one segment of its upper-cased units
    // with no wildcard places, whose search is a plain find of them: kept as that text, it
    // costs no compilation where the find text changes from row to row.
    if (!HasWildcards(find)) {
      search_.pattern.reset();
      UpperTextInto(find, search_.upper_find);
    } else {
      search_.pattern = WildcardPattern::Compile(find, /*ignore_case=*/true);
    }
    search_.prepared = true;
    search_.find.assign(find);
    if (search_.locale != &locale || search_.locale_name != locale.name()) {
      search_.locale = &locale;
      search_.locale_name = locale.name();
    }
  }
  UpperTextInto(within, search_.upper_within);
  return search_.pattern ? search_.pattern->FindFirst(search_.upper_within, from)
                         : std::u16string_view(search_.upper_within).find(search_.upper_find, from);
}

Outcome<WorksheetValue> BuiltinHost::Replace(const WorksheetValue& old_text, const WorksheetValue& start_num,
                                             const WorksheetValue& num_chars, const WorksheetValue& new_text) {
  std::u16string old_storage, replacement_storage;
  LV_ASSIGN(const std::u16string_view old, SpreadsheetTextIn(old_text, old_storage));
  LV_ASSIGN(const int64_t start, SpreadsheetWholeNumber(start_num));
  LV_ASSIGN(const int64_t count, SpreadsheetWholeNumber(num_chars));
  LV_ASSIGN(const std::u16string_view replacement, SpreadsheetTextIn(new_text, replacement_storage));
  if (start < 1) return HostErrorFailure(u"#VALUE!: the start must be at least 1");
  if (count < 0) return HostErrorFailure(u"#VALUE!: the number of characters must not be negative");
  // A start beyond the end appends; a count beyond the end removes the rest.
  const std::size_t head = std::min(static_cast<std::size_t>(start - 1), old.size());
  const std::size_t removed = std::min(static_cast<std::size_t>(count), old.size() - head);
  LV_TRY(CheckTextLength(old.size() - removed + replacement.size()));
  std::u16string result;
  result.reserve(old.size() - removed + replacement.size());
  result.append(old.substr(0, head)).append(replacement).append(old.substr(head + removed));
  return WorksheetValue::Text(std::move(result));
}

Outcome<WorksheetValue> BuiltinHost::Substitute(const WorksheetValue& text, const WorksheetValue& old_text,
                                                const WorksheetValue& new_text, const WorksheetValue& instance_num) {
  std::u16string source_storage, old_storage, replacement_storage;
  LV_ASSIGN(const std::u16string_view source, SpreadsheetTextIn(text, source_storage));
  LV_ASSIGN(const std::u16string_view old, SpreadsheetTextIn(old_text, old_storage));
  LV_ASSIGN(const std::u16string_view replacement, SpreadsheetTextIn(new_text, replacement_storage));
  int64_t instance = 0;  // 0: every occurrence
  if (!instance_num.is_missing()) {
    LV_ASSIGN(instance, SpreadsheetWholeNumber(instance_num));
    if (instance < 1) return HostErrorFailure(u"#VALUE!: the instance number must be at least 1");
  }
  if (old.empty()) return WorksheetValue::Text(std::u16string(source));
  // Occurrences are counted from the left and do not overlap: 'aa' in 'aaa' is found once.
  std::u16string result;
  std::size_t copied = 0;
  int64_t seen = 0;
  for (std::size_t at = source.find(old); at != std::u16string_view::npos; at = source.find(old, at + old.size())) {
    ++seen;
    if (instance != 0 && seen != instance) continue;
    LV_TRY(CheckTextLength(result.size() + (at - copied) + replacement.size()));
    // Room for the text as it is at the first replacement: most grow by little if at all.
    if (result.empty()) result.reserve(source.size() + replacement.size());
    result.append(source.substr(copied, at - copied)).append(replacement);
    copied = at + old.size();
    if (instance != 0) break;
  }
  if (copied == 0) return WorksheetValue::Text(std::u16string(source));  // nothing replaced
  result.append(source.substr(copied));
  return WorksheetValue::Text(std::move(result));
}

void RegisterBuiltinHost(HostRegistry& registry) {
  registry.RegisterFactory(kHostClassName, []() -> Outcome<std::unique_ptr<SpreadsheetHost>> {
    return std::unique_ptr<SpreadsheetHost>(std::make_unique<BuiltinHost>());
  });
  RegisterBuiltinRunningHost(registry);
}

}  // namespace lorvane::platform

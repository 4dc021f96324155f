// The built-in spreadsheet host of the command line: FIND, SEARCH, REPLACE and
// SUBSTITUTE as the published spreadsheet formula functions define them.
//
//   FIND(find, within, [start])      the position of the first occurrence of find at or
//                                    after start (1 when omitted); case-sensitive, no
//                                    wildcards. An empty find text is found at start.
//   SEARCH(find, within, [start])    the same, ignoring case (the user's locale), with
//                                    the wildcards of wildcard_pattern.h.
//   REPLACE(old, start, count, new)  old with count characters from start replaced by
//                                    new; a start beyond the end appends new.
//   SUBSTITUTE(text, old, new, [n])  every occurrence of old (case-sensitive, counted
//                                    from the left, not overlapping), or only the n-th,
//                                    replaced by new; text unchanged when old is "".
//
// Arguments are read as spreadsheet_arguments.h says (positions truncated toward zero,
// numbers written as text, TRUE as 1). Every error is a Failure with FailureCode::
// kHostError and host_error 2015 (#VALUE!): a text not found, a start below 1 or beyond
// the end of the text searched (FIND and SEARCH), a start below 1 or a negative count
// (REPLACE), an instance number below 1, an argument that is not a number. An Error value
// among the arguments gives that error's own number.
//
// Known differences from LibreOffice Calc's functions of the same names: Calc fails
// FIND and SEARCH of an empty find text, where this host finds it at the start position
// as the published definition has it. This host takes any character after "~" literally
// ("~a" finds "a"); texts have no length limit here.
#pragma once

#include <optional>
#include <string>

#include "component/values/locale.h"
#include "platform/spreadsheet_host.h"
#include "platform/wildcard_pattern.h"

namespace lorvane::platform {

class BuiltinHost final : public SpreadsheetHost {
 public:
  Outcome<WorksheetValue> Find(const WorksheetValue& find_text, const WorksheetValue& within_text,
                               const WorksheetValue& start_num) override;
  Outcome<WorksheetValue> Search(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                 const WorksheetValue& start_num) override;
  Outcome<WorksheetValue> Replace(const WorksheetValue& old_text, const WorksheetValue& start_num,
                                  const WorksheetValue& num_chars, const WorksheetValue& new_text) override;
  Outcome<WorksheetValue> Substitute(const WorksheetValue& text, const WorksheetValue& old_text,
                                     const WorksheetValue& new_text, const WorksheetValue& instance_num) override;

  // SEARCH's answer as a 0-based offset, WildcardPattern::npos where the text is not
  // found (which Search turns into its #VALUE! failure): for a caller that runs SEARCH row
  // after row and has its own answer for a text not found, so that such a row costs no
  // failure. Any other #VALUE! is the failure Search gives.
  Outcome<std::size_t> SearchOffset(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                    const WorksheetValue& start_num);

 private:
  // The last SEARCH's pattern, with the find text and the locale it was prepared for, and
  // the storage of the upper-cased text searched, kept from call to call. A find text
  // without wildcards is kept upper-cased in `upper_find` instead of a `pattern`.
  struct LastSearch {
    bool prepared = false;
    std::u16string find;
    const UserLocale* locale = nullptr;
    std::string locale_name;
    std::optional<WildcardPattern> pattern;
    std::u16string upper_find;
    std::u16string upper_within;
  } search_;
};

// The 0-based offset at which FIND and SEARCH start in a text of `within_length` units:
// start_num less one, 0 when it is omitted; #VALUE! for a start below 1 or beyond the end
// of the text (an omitted one too when the text is empty), even for an empty find text.
Outcome<std::size_t> SearchStartOffset(const WorksheetValue& start_num, std::size_t within_length);

// Registers the built-in host (and, once built, its running-host side) in a registry.
void RegisterBuiltinHost(HostRegistry& registry);

}  // namespace lorvane::platform

// lvGETWORD: the nth word of a text, words being the non-empty pieces between the
// occurrences of a separator criterion.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "platform/column_body.h"
#include "platform/function_context.h"
#include "search/criteria_search.h"

namespace lorvane {

// One or more spaces, or one or more tabs, in the criteria language (braces repeat; a "+"
// would stand for itself).
inline constexpr std::u16string_view kDefaultWordSeparator = u"( {1,}|\t{1,})";

// The arguments of lvGETWORD, by their places.
enum GetWordParameter : int {
  kGetWordText,
  kNthWord,
  kWordSeparator,
  kGetWordCaseSensitive,
  kGetWordFromRight,
  kGetWordNotFoundReturn,
};

// How they map onto the criteria search engine's (search_methods.cpp checks it against
// the parameters' names): the separator is the criterion, and the list of pieces (return
// type 18) is what the word is picked from; lvGETWORD's own not_found_return stays out
// of the engine, whose failure the trap turns into it.
inline constexpr CriteriaBinding kGetWordBinding = [] {
  CriteriaBinding binding;
  binding[kStringToSearch] = CriteriaSource::Parameter(kGetWordText);
  binding[kFindText] = CriteriaSource::Parameter(kWordSeparator);
  binding[kCaseSensitive] = CriteriaSource::Parameter(kGetWordCaseSensitive);
  binding[kReturnType] = CriteriaSource::Fixed(18);
  binding[kSearchFromRight] = CriteriaSource::Parameter(kGetWordFromRight);
  return binding;
}();

// Any failure, and a text without the nth word, fail; the function's trap gives
// not_found_return.
Outcome<WorksheetValue> GetWord(Arguments args);
// Its body for a column of cells in string_to_search (platform/column_body.h).
std::unique_ptr<ColumnBody> PrepareGetWordColumn(std::span<const WorksheetValue> fixed, std::size_t varying);

}  // namespace lorvane

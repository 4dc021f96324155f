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

namespace lorvane {

// One or more spaces, or one or more tabs, in the criteria language (braces repeat; a "+"
// would stand for itself).
inline constexpr std::u16string_view kDefaultWordSeparator = u"( {1,}|\t{1,})";

// The arguments of lvGETWORD: string_to_search, nth_word, word_separator,
// case_sensitive, search_from_right, not_found_return. Any failure, and a text without
// the nth word, fail; the function's trap gives not_found_return.
Outcome<WorksheetValue> GetWord(Arguments args);
// Its body for a column of cells in string_to_search (platform/column_body.h).
std::unique_ptr<ColumnBody> PrepareGetWordColumn(std::span<const WorksheetValue> fixed, std::size_t varying);

}  // namespace lorvane

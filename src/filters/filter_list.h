// Reading the list of a filter function: the text to filter and the items.
//
//   list = {Empty, 'abc', 'b'}           -> text 'abc', items {'b'}
//   list = {{'Hello', 'l'; 'o', Empty}}  -> text 'Hello', items {'l', 'o'} (row by row)
//
// The values are taken in order; an element that is an Array of two dimensions gives its
// values row by row. The first value whose text is not empty is the text to filter, and
// every later non-empty text is an item. An Error value (an omitted argument included)
// given directly as an element counts as the text "#VALUE!".
#pragma once

#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane {

// The texts view the list's own Text values where they can (a long text is not copied)
// and the texts converted from other values otherwise, so the list must outlive them.
struct FilterList {
  std::u16string_view text;
  std::vector<std::u16string_view> items;  // never empty texts
  // Texts of values that are not Text; a list of nodes, which a move leaves in place and
  // which allocates nothing while empty (most lists).
  std::forward_list<std::u16string> converted;
};

// `list` is the function's list argument: a one-dimensional Array of the values (a value
// that is not such an Array stands for a list of that one value; an omitted list is an
// empty one). Fails, naming the value, when a value's text cannot be read: an Error or
// Array inside an Array element, a Range whose cell holds an Error, a Range of several
// cells, an Array element of other than two dimensions.
Outcome<FilterList> ReadFilterList(const WorksheetValue& list);

// The elements of a list that come after its text (a column's cell), read as they would
// be there: every non-empty text an item. `text` stays empty. Fails as ReadFilterList.
Outcome<FilterList> ReadFilterItems(std::span<const WorksheetValue> elements);
// The same into `out`, whose items' room it keeps (for items read again row after row);
// `out` is left partly read when it fails.
Status ReadFilterItems(std::span<const WorksheetValue> elements, FilterList& out);

}  // namespace lorvane

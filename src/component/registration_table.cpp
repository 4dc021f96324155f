#include "component/registration_table.h"

#include <algorithm>
#include <array>

#include "component/method_table.h"
#include "component/values/utf.h"

namespace lorvane {

namespace {

// The rows that are not methods of the component.
constexpr std::array<RegistrationRow, 2> kRowsWithoutMethod = {{
    {18, "lvFORMULA", "Returns the formula of a cell, as text."},
    {23, "More_Information",
     "For more information on lorvane worksheet functions, go to the Tools menu and choose 'lorvane' | "
     "'lorvane Help and Function Reference'. Or, browse to " LORVANE_WEB_ADDRESS
     " and click on 'Function Reference'."},
}};

}  // namespace

std::vector<RegistrationRow> RegistrationTable() {
  std::vector<RegistrationRow> rows(kRowsWithoutMethod.begin(), kRowsWithoutMethod.end());
  for (const MethodSpec* method : MethodTable())
    if (method->registration_row > 0)
      rows.push_back({method->registration_row, method->name, method->registered_description});
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RegistrationRow& a, const RegistrationRow& b) { return a.row < b.row; });
  return rows;
}

std::u16string MacroReference(const RegistrationRow& row) {
  return u"'" + std::u16string(kAddInFileName) + u"'!" + Utf8ToUtf16(row.function_name);
}

}  // namespace lorvane

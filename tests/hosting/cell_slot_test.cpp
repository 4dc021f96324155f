// A column's cell refilled row after row: the same value as ReadCell in every order of
// kinds, the range written over only while nobody else holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/values/locale.h"
#include "hosting/cell_reading.h"

namespace lorvane {
namespace {

TEST(CellSlotTest, EveryRowGivesReadCellsValueAsAOneCellRange) {
  platform::ScopedLocaleOverride dot(platform::UserLocale::WithSeparators(u'.', u','));
  const std::vector<std::string> fields = {"a long text of many words", "42", "", "short", "-1,234.5",
                                           "\xC3\xA9t\xC3\xA9", "a long text again, longer than before", "x"};
  for (const bool keep_text : {false, true}) {
    CellSlot slot;
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::string& field : fields) {
        SCOPED_TRACE(field + (keep_text ? " (as text)" : ""));
        const WorksheetValue& cell = slot.Read(field, keep_text);
        ASSERT_TRUE(cell.is_range());
        ASSERT_EQ(cell.range().rows(), 1u);
        ASSERT_EQ(cell.range().columns(), 1u);
        EXPECT_EQ(cell.range().cell(0, 0), ReadCell(field, keep_text));
      }
    }
  }
}

TEST(CellSlotTest, ARangeSomeoneKeptIsNeverWrittenOver) {
  CellSlot slot;
  const RangeValue* unshared = &slot.Read("first row", false).range();
  slot.Read("second row", false);
  EXPECT_EQ(&slot.value().range(), unshared);  // refilled in place
  const WorksheetValue kept = slot.value();
  slot.Read("third row", false);
  EXPECT_EQ(kept.range().cell(0, 0), TextValue(u"second row"));
  EXPECT_EQ(slot.value().range().cell(0, 0), TextValue(u"third row"));
  EXPECT_NE(&slot.value().range(), &kept.range());
}

}  // namespace
}  // namespace lorvane

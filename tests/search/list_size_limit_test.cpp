#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

// With a large return_length_offset every region of a list runs to the end of the text,
// so n occurrences would take about n * n / 2 units together: 20,000 spaces would give
// 200 million, a 100,000-character text ten times the host's memory. The elements
// together stop at the longest text, and the engine's trap gives not_found_return.
TEST(ListSizeLimit, RegionsThatTogetherPassTheLongestTextGiveNotFound) {
  auto lorvane = std::move(CreateInstance().value());
  auto regions = [&](std::size_t length) {
    std::vector<WorksheetValue> args = {TextValue(std::u16string(length, u' ')), TextValue(u" "),
                                        WorksheetValue::Boolean(true), WorksheetValue::Number(13),
                                        TextValue(u""), TextValue(u""), WorksheetValue::Number(0),
                                        WorksheetValue::Number(1e6), WorksheetValue::Boolean(false),
                                        WorksheetValue::Number(-5)};
    return lorvane->Call("lvSEARCH", args).value();
  };
  EXPECT_EQ(regions(20000), WorksheetValue::Number(-5));
  const WorksheetValue fits = regions(2000);  // two million units: a list as usual
  ASSERT_TRUE(fits.is_array());
  EXPECT_EQ(fits.array().extent(1), 2000u);
  EXPECT_EQ(fits.array().at(2000, 1), TextValue(u" "));
}

}  // namespace
}  // namespace lorvane

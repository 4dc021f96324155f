// The reach table against its definition: a call of the search on first[a..] and
// second[b..], with the best text held where it is, g units above the call's prefix,
// lengthens the best text exactly when g < At(a, b).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "component/values/utf.h"
#include "fuzzy/match_index.h"
#include "fuzzy/reach_table.h"

namespace lorvane::fuzzy {
namespace {

// One call of the search written out (lists, cursors, stops), stopping at the first
// candidate that would be longer than the best text.
class FixedBestCall {
 public:
  FixedBestCall(const std::u16string& first, const std::u16string& second) : first_(first), second_(second) {}

  bool Lengthens(int a, int b, int gap) const {
    const int n = static_cast<int>(first_.size()), m = static_cast<int>(second_.size());
    int xb = b;
    while (xb < m) {
      int ya = a;
      while (ya < n) {
        const int list_ya = ya, list_xb = xb;
        for (int i = list_ya; i < n; ++i) {
          const int j = FirstMatch(i, list_xb);
          if (j < 0) continue;
          ya = i;
          xb = j;
          if (gap == 0) return true;  // the candidate is longer than the best
          const int rest = std::min(n - 1 - i, m - 1 - j);
          if (rest == 0 || 1 + rest <= gap) break;
          if (Lengthens(i + 1, j + 1, gap - 1)) return true;
          if (i == list_ya && j == list_xb) break;  // a one-pair list
        }
        ++ya;
      }
      ++xb;
    }
    return false;
  }

 private:
  int FirstMatch(int i, int from) const {
    const std::size_t found = second_.find(first_[static_cast<std::size_t>(i)], static_cast<std::size_t>(from));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
  }
  const std::u16string& first_;
  const std::u16string& second_;
};

TEST(ReachTable, IsWhereACallStopsLengtheningTheBest) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::u16string alphabet = trial % 3 == 0 ? u"ab" : trial % 3 == 1 ? u"abcd" : u"abcdefgh";
    std::u16string first(1 + rng() % 13, u' '), second(1 + rng() % 13, u' ');
    for (char16_t& unit : first) unit = alphabet[rng() % alphabet.size()];
    for (char16_t& unit : second) unit = alphabet[rng() % alphabet.size()];
    UnitMarks marks;
    TableMemory memory(std::size_t{1} << 20);
    MatchIndex index;
    ASSERT_TRUE(index.Build(first, second, marks, memory).ok());
    if (!index.shares_a_unit()) continue;
    ASSERT_TRUE(index.NumberUnits(marks, memory).ok());
    ReachTable reach;
    uint64_t steps = 0;
    const auto n = static_cast<int32_t>(first.size()), m = static_cast<int32_t>(second.size());
    ASSERT_TRUE(reach.Build(index, n, m, memory, steps).ok());
    const FixedBestCall call(first, second);
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b < m; ++b) {
        for (int gap = 0; gap <= std::min(n - a, m - b); ++gap) {
          ASSERT_EQ(call.Lengthens(a, b, gap), gap < reach.At(a, b))
              << Utf16ToUtf8(first) << " / " << Utf16ToUtf8(second) << " a=" << a << " b=" << b << " gap=" << gap;
        }
      }
    }
  }
}

TEST(ReachTable, GivesBackItsMemoryWhenItDoesNotFit) {
  const std::u16string first(300, u'a'), second(300, u'a');
  UnitMarks marks;
  TableMemory memory(std::size_t{200} << 10);  // room for the index, not for the reach
  MatchIndex index;
  ASSERT_TRUE(index.Build(first, second, marks, memory).ok());
  ASSERT_TRUE(index.NumberUnits(marks, memory).ok());
  const std::size_t before = memory.used();
  ReachTable reach;
  uint64_t steps = 0;
  EXPECT_EQ(reach.Build(index, 300, 300, memory, steps).failure().code, FailureCode::kOutOfMemory);
  EXPECT_EQ(memory.used(), before);
}

}  // namespace
}  // namespace lorvane::fuzzy

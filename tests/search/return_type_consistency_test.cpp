// The return types describe one occurrence table, so they must agree with each other on
// any text and criteria: the pieces and regions put together give the text back, the
// counts count the lists, the joined lists join the others.
#include <random>

#include "call_helpers.h"
#include "component/values/conversions.h"

namespace lorvane::testing {
namespace {

class ReturnTypeConsistency : public SearchFunctions {
 protected:
  WorksheetValue Search(const std::u16string& text, std::u16string_view find, double return_type, double position_offset,
                        double length_offset, bool from_right) {
    return Result("lvSEARCH", {T(text), T(find), M(), N(return_type), M(), M(), N(position_offset), N(length_offset),
                               B(from_right)});
  }
  static std::vector<std::u16string> Elements(const WorksheetValue& list) {
    std::vector<std::u16string> texts;
    if (!list.is_array()) return texts;
    for (const WorksheetValue& element : list.array().list_elements()) texts.push_back(element.text());
    return texts;
  }
};

TEST_F(ReturnTypeConsistency, ListsCountsAndPiecesAgreeOnRandomTexts) {
  std::mt19937 random(20261222);
  const std::u16string alphabet = u"ab -";
  const std::u16string_view criteria[] = {u" ", u"a", u"ab", u"a*b", u"?", u"-|a", u"( {1,}|-{1,})", u"b?", u""};
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    const std::u16string_view find = criteria[random() % std::size(criteria)];
    const bool from_right = random() % 2 == 1;
    SCOPED_TRACE("'" + Utf16ToUtf8(text) + "' / '" + Utf16ToUtf8(find) + (from_right ? "' from the right" : "'"));

    const WorksheetValue count = Search(text, find, 9, 0, 0, from_right);
    if (!count.is_number()) {
      EXPECT_EQ(count, T(u"#VALUE!"));  // no occurrence
      continue;
    }
    const auto n = static_cast<std::size_t>(count.number());
    const std::vector<std::u16string> regions = Elements(Search(text, find, 13, 0, 0, from_right));
    const std::vector<std::u16string> pieces = Elements(Search(text, find, 18, 0, 0, from_right));
    ASSERT_EQ(regions.size(), n);
    ASSERT_EQ(pieces.size(), n + 1);
    // Pieces and regions in turn give the text, read in the direction of the search.
    std::u16string rebuilt;
    for (std::size_t k = 0; k <= n; ++k) {
      // From the right, element k of each list stands to the left of element k - 1.
      const std::u16string region = k < n ? regions[k] : u"";
      const std::u16string part = from_right ? region + pieces[k] : pieces[k] + region;
      rebuilt = from_right ? part + rebuilt : rebuilt + part;
    }
    EXPECT_EQ(rebuilt, text);
    double non_empty = 0;
    for (const std::u16string& piece : pieces) non_empty += piece.empty() ? 0 : 1;
    EXPECT_EQ(Search(text, find, 10, 0, 0, from_right), N(non_empty));
    EXPECT_EQ(Search(text, find, 3, 0, 0, from_right), T(regions[0]));

    // With offsets, the joined lists are joins of the others, and the single results are
    // the first elements of the lists.
    const double rpo = static_cast<double>(static_cast<int>(random() % 7) - 3) / (random() % 2 == 0 ? 1 : 2);
    const double rlo = static_cast<double>(static_cast<int>(random() % 7) - 3);
    SCOPED_TRACE("offsets " + std::to_string(rpo) + ", " + std::to_string(rlo));
    const std::vector<std::u16string> moved = Elements(Search(text, find, 13, rpo, rlo, from_right));
    const std::vector<std::u16string> before = Elements(Search(text, find, 16, rpo, rlo, from_right));
    const std::vector<std::u16string> after = Elements(Search(text, find, 17, rpo, rlo, from_right));
    const std::vector<std::u16string> before_and_region = Elements(Search(text, find, 19, rpo, rlo, from_right));
    const std::vector<std::u16string> region_and_after = Elements(Search(text, find, 20, rpo, rlo, from_right));
    const std::vector<std::u16string> lengths = Elements(Search(text, find, 14, rpo, rlo, from_right));
    const std::vector<std::u16string> positions = Elements(Search(text, find, 11, rpo, rlo, from_right));
    ASSERT_EQ(moved.size(), n);
    ASSERT_EQ(before_and_region.size(), n);
    ASSERT_EQ(region_and_after.size(), n);
    double positive_lengths = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::u16string joined_before = from_right ? moved[k] + before[k] : before[k] + moved[k];
      const std::u16string joined_after = from_right ? after[k] + moved[k] : moved[k] + after[k];
      EXPECT_EQ(before_and_region[k], joined_before);
      EXPECT_EQ(region_and_after[k], joined_after);
      positive_lengths += std::max(0.0, ParseNumberText(lengths[k]).value());
    }
    EXPECT_EQ(Search(text, find, 15, rpo, rlo, from_right), N(positive_lengths));
    EXPECT_EQ(Search(text, find, 1, rpo, rlo, from_right), N(ParseNumberText(positions[0]).value()));
    EXPECT_EQ(Search(text, find, 3, rpo, rlo, from_right), T(moved[0]));
    EXPECT_EQ(Search(text, find, 5, rpo, rlo, from_right), T(before[0]));
    EXPECT_EQ(Search(text, find, 7, rpo, rlo, from_right), T(before_and_region[0]));
  }
}

}  // namespace
}  // namespace lorvane::testing

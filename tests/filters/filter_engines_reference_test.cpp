// The engines against a plain reading of their rules (one search per item; every item
// tried at every position), on many random lists over a small alphabet where items
// overlap, repeat and nest; and the limit on what extraction may build.
#include <gtest/gtest.h>

#include <random>

#include "filter_test_support.h"
#include "filters/filter_engines.h"
#include "filters/item_automaton.h"
#include "filters/item_search.h"
#include "filters/number_filter.h"

namespace lorvane::testing {
namespace {

std::u16string ReferenceExclude(const std::u16string& text, const std::vector<std::u16string>& items,
                                bool number_mode) {
  std::vector<bool> marked(text.size(), false);
  for (const std::u16string& item : items) {
    for (std::size_t at = text.find(item); at != std::u16string::npos; at = text.find(item, at + item.size()))
      for (std::size_t k = 0; k < item.size(); ++k) marked[at + k] = true;
  }
  std::u16string kept;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!marked[i]) kept.push_back(text[i]);
  if (!number_mode) return kept;
  NumberFilter number(u'.');
  std::u16string out;
  for (char16_t ch : kept) number.Feed(ch, out);
  number.Finish(out);
  return out;
}

std::u16string ReferenceExtract(const std::u16string& text, const std::vector<std::u16string>& items,
                                bool number_mode) {
  NumberFilter number(u'.');
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool matched = false;
    for (const std::u16string& item : items) {
      if (text.compare(i, item.size(), item) == 0) {
        out += item;
        matched = true;
        break;
      }
    }
    if (number_mode && !matched) number.Feed(text[i], out);
  }
  if (number_mode) number.Finish(out);
  return out;
}

std::u16string RandomText(std::mt19937& random, std::size_t max_length, std::u16string_view alphabet) {
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  std::uniform_int_distribution<std::size_t> unit(0, alphabet.size() - 1);
  std::u16string text(length(random), u' ');
  for (char16_t& ch : text) ch = alphabet[unit(random)];
  return text;
}

TEST(FilterEngines, AgreeWithOneSearchPerItem) {
  std::mt19937 random(20261222);
  constexpr std::u16string_view kAlphabet = u"aabE1.-+(";
  for (int round = 0; round < 3000; ++round) {
    const std::u16string text = u"x" + RandomText(random, 40, kAlphabet);
    std::vector<std::u16string> items;
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 8)(random);
    for (std::size_t k = 0; k < count; ++k) items.push_back(RandomText(random, 4, kAlphabet));
    std::erase_if(items, [](const std::u16string& item) { return item.empty(); });
    std::vector<std::u16string> list = {text};
    list.insert(list.end(), items.begin(), items.end());
    SCOPED_TRACE(::testing::Message() << "round " << round << ": " << Utf16ToUtf8(text) << " with "
                                      << items.size() << " items");
    for (bool number_mode : {false, true}) {
      const WorksheetValue value = List(Texts(list));
      EXPECT_EQ(ExcludeCharacters(value, number_mode).value(), ReferenceExclude(text, items, number_mode));
      EXPECT_EQ(ExtractCharacters(value, number_mode).value(), ReferenceExtract(text, items, number_mode));
    }
  }
}

TEST(FilterEngines, ManyItemsSharingPrefixesAndSuffixes) {
  // Every text of one to six units over {a, b}: 126 items whose states share failure chains.
  std::vector<std::u16string> items;
  for (std::size_t length = 1; length <= 6; ++length)
    for (unsigned bits = 0; bits < (1u << length); ++bits) {
      std::u16string item;
      for (std::size_t k = 0; k < length; ++k) item.push_back((bits >> k) & 1 ? u'b' : u'a');
      items.push_back(item);
    }
  std::mt19937 random(7);
  std::shuffle(items.begin(), items.end(), random);
  const std::u16string text = RandomText(random, 400, u"abc");
  std::vector<std::u16string> list = {u"c" + text};
  list.insert(list.end(), items.begin(), items.end());
  const WorksheetValue value = List(Texts(list));
  EXPECT_EQ(ExcludeCharacters(value, false).value(), ReferenceExclude(u"c" + text, items, false));
  EXPECT_EQ(ExtractCharacters(value, false).value(), ReferenceExtract(u"c" + text, items, false));
}

TEST(FilterEngines, AutomataTooLargeForATableGiveTheSameResults) {
  // 1,500 items over 3,000 distinct units: too many states and units for one table.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> unit(0x4E00, 0x4E00 + 2999);
  std::vector<std::u16string> items;
  for (int k = 0; k < 1500; ++k) {
    std::u16string item;
    for (int u = 0; u < 1 + k % 3; ++u) item.push_back(static_cast<char16_t>(unit(random)));
    items.push_back(item);
  }
  std::u16string text;
  for (int k = 0; k < 3000; ++k) {
    if (k % 5 == 0) text += items[static_cast<std::size_t>(k) % items.size()];
    text.push_back(static_cast<char16_t>(unit(random)));
  }
  std::vector<std::u16string> list = {text};
  list.insert(list.end(), items.begin(), items.end());
  const WorksheetValue value = List(Texts(list));
  EXPECT_EQ(ExcludeCharacters(value, false).value(), ReferenceExclude(text, items, false));
  EXPECT_EQ(ExtractCharacters(value, false).value(), ReferenceExtract(text, items, false));
}

// Lists of every kind of value, nested: every call ends with a text or a failure that
// says what could not be read, never anything else.
WorksheetValue RandomValue(std::mt19937& random, int depth) {
  switch (std::uniform_int_distribution<int>(0, depth > 0 ? 9 : 6)(random)) {
    case 0: return WorksheetValue::Empty();
    case 1: return WorksheetValue::Missing();
    case 2: return WorksheetValue::Number(std::uniform_real_distribution<double>(-100, 100)(random));
    case 3: return WorksheetValue::Boolean(random() % 2 == 0);
    case 4: return WorksheetValue::Error(host_errors::kNA);
    case 5:
    case 6: {
      static const std::u16string alphabet = std::u16string(u"ab1.E-(") + char16_t{0xD800};  // a lone surrogate
      return WorksheetValue::Text(RandomText(random, 6, alphabet));
    }
    case 7: {
      const std::size_t rows = random() % 3, columns = random() % 3;
      std::vector<WorksheetValue> cells;
      for (std::size_t k = 0; k < rows * columns; ++k) cells.push_back(RandomValue(random, depth - 1));
      return WorksheetValue::Array(ArrayValue::TwoDimensional(rows, columns, std::move(cells)));
    }
    case 8: {
      std::vector<WorksheetValue> cells;
      for (std::size_t k = random() % 3; k > 0; --k) cells.push_back(RandomValue(random, depth - 1));
      return WorksheetValue::Array(random() % 2 ? ArrayValue::CrossList(std::move(cells))
                                                : ArrayValue::OneDimensional(std::move(cells)));
    }
    default: {
      const std::size_t cells = 1 + random() % 2;
      std::vector<WorksheetValue> block;
      for (std::size_t k = 0; k < cells; ++k)
        block.push_back(random() % 3 ? WorksheetValue::Text(u"ab") : WorksheetValue::Error(host_errors::kRef));
      return WorksheetValue::Range(RangeValue::Make(1, cells, std::move(block)));
    }
  }
}

TEST(FilterEngines, AnyListGivesATextOrANamedFailure) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::vector<WorksheetValue> list;
    for (std::size_t k = random() % 5; k > 0; --k) list.push_back(RandomValue(random, 2));
    for (const char* function : {"lvEXCLUDE", "lvEXCLUDENOTNUM", "lvEXTRACT", "lvEXTRACTNUM"}) {
      Outcome<WorksheetValue> result = CallFilter(function, list);
      if (result.ok()) {
        EXPECT_TRUE(result->is_text());
      } else {
        EXPECT_EQ(result.failure().description.rfind(u"The list value at position ", 0), 0u)
            << Utf16ToUtf8(result.failure().description);
      }
    }
  }
}

// A list prepared once and used for text after text: its first texts are read by the
// failure links, later ones by the table that the readings build once it pays; every
// text gives what the plain reading gives, whichever way read it.
TEST(FilterEngines, APreparedListGivesTheSameResultsBeforeAndAfterItsTable) {
  const struct {
    const char* name;
    std::vector<std::u16string> items;
  } cases[] = {
      {"one unit", {u"a"}},
      {"a few single units", {u"a", u"e", u"A", u"9"}},
      {"several units, overlapping", {u"ana", u"na", u"nan", u"a"}},
      {"repeated and nested", {u"ab", u"ab", u"b", u"abab"}},
      {"numbers as texts", {u"1", u"12", u".5"}},
      {"units of other pages", {u"\u00f6", u"\u4e2d\u6587", u"\u0161a"}},
      {"surrogates, paired and lone", {u"\U0001F600", std::u16string(1, char16_t{0xD83D}), u"x\U0001F601"}},
  };
  std::mt19937 random(26);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string alphabet = u"aAnb. 1";
    for (const std::u16string& item : c.items) alphabet += item;
    std::vector<std::u16string_view> views(c.items.begin(), c.items.end());
    const auto exclusion = PreparedFilter::Exclusion(views);
    const auto extraction = PreparedFilter::Extraction(views);
    for (int round = 0; round < 400; ++round) {
      const std::u16string text = RandomText(random, 24, alphabet);
      const bool number_mode = round % 3 == 0;
      EXPECT_EQ(exclusion->Run(text, number_mode, u'.', {}).value(), ReferenceExclude(text, c.items, number_mode));
      EXPECT_EQ(extraction->Run(text, number_mode, u'.', {}).value(), ReferenceExtract(text, c.items, number_mode));
    }
  }
}

// One filter rebuilt in place for list after list (as for a list element that varies row
// by row): each list, read before and after its table, gives what a filter made anew for
// it gives, whatever the lists before it held: a long list then a short one, units of
// other pages, surrogates, an empty list, and back.
TEST(FilterEngines, AFilterRebuiltForListAfterListForgetsTheLastOne) {
  std::vector<std::u16string> long_list;
  for (char16_t first = u'a'; first <= u'z'; ++first)
    for (char16_t second : std::u16string_view(u"aeiou\u00e9\u4e2d"))
      long_list.push_back(std::u16string{first, second});
  const std::vector<std::vector<std::u16string>> lists = {
      long_list,
      {u"a"},
      {u"\u00f6", u"\u4e2d\u6587", u"\u0161a"},
      {u"\U0001F600", std::u16string(1, char16_t{0xD83D}), u"x\U0001F601"},
      {},
      {u"ana", u"na", u"nan", u"a"},
      long_list,
      {u"ab", u"ab", u"b", u"abab"},
      {u"\u4e2d"},
  };
  std::mt19937 random(2026);
  std::vector<std::u16string_view> views;
  const auto exclusion = PreparedFilter::Exclusion(views);
  const auto extraction = PreparedFilter::Extraction(views);
  ItemAutomaton automaton(std::vector<std::u16string_view>{u"zz"}, ItemAutomaton::Answer::kEndings);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t k = 0; k < lists.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "pass " << pass << ", list " << k);
      const std::vector<std::u16string>& items = lists[k];
      views.assign(items.begin(), items.end());
      exclusion->Rebuild(views);
      extraction->Rebuild(views);
      std::u16string alphabet = u"aAnb. 1\u00e9";
      for (const std::u16string& item : items) alphabet += item;
      // Few texts on the first pass (no table built), enough later for the table to pay.
      const int rounds = pass == 0 ? 2 : 300;
      for (int round = 0; round < rounds; ++round) {
        const std::u16string text = RandomText(random, 24, alphabet);
        const bool number_mode = round % 3 == 0;
        EXPECT_EQ(exclusion->Run(text, number_mode, u'.', {}).value(), ReferenceExclude(text, items, number_mode));
        EXPECT_EQ(extraction->Run(text, number_mode, u'.', {}).value(), ReferenceExtract(text, items, number_mode));
      }
      if (items.empty()) continue;
      // The automaton itself: the same endings as one made anew, and its table built
      // after as many units as the new one's.
      automaton.Rebuild(views, ItemAutomaton::Answer::kEndings);
      ItemAutomaton fresh(views, ItemAutomaton::Answer::kEndings);
      const std::u16string text = RandomText(random, 40, alphabet);
      for (int reading = 0; reading < 2000 && !fresh.has_table(); ++reading) {
        std::vector<std::pair<std::size_t, int32_t>> rebuilt_hits, fresh_hits;
        automaton.Forward(text, [&](std::size_t i, int32_t ending) { rebuilt_hits.emplace_back(i, ending); });
        fresh.Forward(text, [&](std::size_t i, int32_t ending) { fresh_hits.emplace_back(i, ending); });
        ASSERT_EQ(rebuilt_hits, fresh_hits);
        ASSERT_EQ(automaton.has_table(), fresh.has_table());
      }
    }
  }
}

// Each way of finding the items (a set of single units, a few items tried where they may
// start, the automaton) against the automaton built fresh and the plain reading, on lists
// that each way takes and on lists that it must hand to the automaton: overlapping,
// repeated and nested items, units of other pages, paired and lone surrogates, and the
// limits of the few items' way (8 items, 64 units) and one past them.
TEST(FilterEngines, EveryWayOfFindingItemsGivesWhatTheAutomatonGives) {
  const std::u16string sixty_four(64, u'a');
  const struct {
    const char* name;
    std::vector<std::u16string> items;
  } cases[] = {
      {"one unit", {u"a"}},
      {"single units, repeated", {u"a", u"e", u"a", u"E", u"9"}},
      {"single units of other pages", {u"\u00f6", u"\u4e2d", u"\u00e9", u"\u4e2e", u"\u0161", u"\u01f6"}},
      {"lone surrogates", {std::u16string(1, char16_t{0xD83D}), std::u16string(1, char16_t{0xDE00})}},
      {"one word", {u"ana"}},
      {"overlapping and nested", {u"ana", u"na", u"nan", u"a"}},
      {"repeated, longest later", {u"ab", u"ab", u"b", u"abab"}},
      {"runs of one unit", {u"aa", u"aaa", u"a"}},
      {"a pair and its halves", {u"\U0001F600", std::u16string(1, char16_t{0xD83D}), u"x\U0001F601"}},
      {"eight items", {u"a", u"an", u"na", u"ab", u"ba", u"b", u"nab", u"\u00f6a"}},
      {"nine items", {u"a", u"an", u"na", u"ab", u"ba", u"b", u"nab", u"\u00f6a", u"bb"}},
      {"sixty-four units", {sixty_four}},
      {"sixty-five units", {sixty_four, u"b"}},
  };
  std::mt19937 random(262);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string alphabet = u"aAnb. 1";
    for (const std::u16string& item : c.items) alphabet += item.substr(0, 4);
    const std::vector<std::u16string_view> views(c.items.begin(), c.items.end());
    const auto automaton_exclusion = PreparedFilter::Exclusion(views, ItemSearch::kAutomaton);
    const auto automaton_extraction = PreparedFilter::Extraction(views, ItemSearch::kAutomaton);
    for (const ItemSearch search : {ItemSearch::kChosen, ItemSearch::kUnits, ItemSearch::kFewItems}) {
      const auto exclusion = PreparedFilter::Exclusion(views, search);
      const auto extraction = PreparedFilter::Extraction(views, search);
      for (int round = 0; round < 300; ++round) {
        std::u16string text = RandomText(random, 30, alphabet);
        if (round % 10 == 0) text += sixty_four;
        const bool number_mode = round % 3 == 0;
        const std::u16string excluded = exclusion->Run(text, number_mode, u'.', {}).value();
        const std::u16string extracted = extraction->Run(text, number_mode, u'.', {}).value();
        ASSERT_EQ(excluded, automaton_exclusion->Run(text, number_mode, u'.', {}).value());
        ASSERT_EQ(extracted, automaton_extraction->Run(text, number_mode, u'.', {}).value());
        ASSERT_EQ(excluded, ReferenceExclude(text, c.items, number_mode));
        ASSERT_EQ(extracted, ReferenceExtract(text, c.items, number_mode));
      }
    }
  }
}

// Which way a list takes: single units by a set, up to 8 items of up to 64 units in all
// tried directly, every other list by the automaton; a way asked for that does not fit
// the list gives the automaton.
TEST(FilterEngines, AListTakesTheWayItsItemsCallFor) {
  const std::u16string sixty_four(64, u'a');
  const struct {
    std::vector<std::u16string_view> items;
    ItemSearch wanted, expected;
  } cases[] = {
      {{u"a", u"\u4e2d", u"a"}, ItemSearch::kChosen, ItemSearch::kUnits},
      {{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}, ItemSearch::kChosen, ItemSearch::kUnits},
      {{u"Smith", u"Jones", u" "}, ItemSearch::kChosen, ItemSearch::kFewItems},
      {{u"\U0001F600"}, ItemSearch::kChosen, ItemSearch::kFewItems},
      {{sixty_four}, ItemSearch::kChosen, ItemSearch::kFewItems},
      {{sixty_four, u"b"}, ItemSearch::kChosen, ItemSearch::kAutomaton},
      {{u"ab", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"}, ItemSearch::kChosen, ItemSearch::kAutomaton},
      {{u"a", u"b"}, ItemSearch::kFewItems, ItemSearch::kFewItems},
      {{u"a", u"b"}, ItemSearch::kAutomaton, ItemSearch::kAutomaton},
      {{u"ab"}, ItemSearch::kUnits, ItemSearch::kAutomaton},
      {{sixty_four, u"b"}, ItemSearch::kFewItems, ItemSearch::kAutomaton},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchFor(c.items, c.wanted), c.expected) << c.items.size() << " items";
}

// Building an automaton costs what its items hold: a short list read for one short text
// builds no table, and builds it once it has read about as many units as the table holds.
TEST(FilterEngines, TheTableIsBuiltOnlyOnceItPays) {
  const std::vector<std::u16string_view> items = {u"ab", u"b"};  // 4 states, 2 units: a 12-cell table
  ItemAutomaton automaton(items, ItemAutomaton::Answer::kEndings);
  const std::u16string text = u"xxabyb";
  std::size_t read = 0, hits = 0;
  while (!automaton.has_table()) {
    automaton.Forward(text, [&](std::size_t, int32_t) { ++hits; });
    read += text.size();
    ASSERT_LE(read, 4u * 3 + 2 * 256 + text.size());
  }
  EXPECT_GE(read, 4u * 3 + 2 * 256);
  hits = 0;
  automaton.Forward(text, [&](std::size_t, int32_t) { ++hits; });
  EXPECT_EQ(hits, 2u);  // 'ab' (with 'b' on its chain) and 'b'
}

TEST(FilterEngines, ExtractionThatWouldOutgrowItsLimitFails) {
  // 50,001 overlapping matches of 50,000 units each: 2.5 billion units.
  const std::u16string text(100000, u'a');
  const std::u16string item(50000, u'a');
  Outcome<WorksheetValue> result = CallFilter("lvEXTRACT", Texts({text, item}));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().code, FailureCode::kOutOfMemory);
  // Exclusion of the same list stays within the text.
  EXPECT_EQ(FilterText("lvEXCLUDE", Texts({text, item})), "");
}

}  // namespace
}  // namespace lorvane::testing

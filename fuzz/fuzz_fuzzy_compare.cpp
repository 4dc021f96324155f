// The fuzzy comparison through lvFUZZYCOMPARE and lvISFUZZYMATCH.
//
// Properties, for two fuzzed texts and a strength between 0 and 1:
// - the common text (return type 1) is a subsequence of both texts, and its length is
//   return type 2;
// - the scores relative to the longer length, the mean and the shorter length (3, 5, 4)
//   rise in that order, the last at most 1, and every score is at least the common
//   text's share of the longer text; empty texts give NaN;
// - texts of different lengths compare the same in either order;
// - ignoring case compares as the upper-case forms do;
// - lvISFUZZYMATCH gives a Boolean; any other arguments give a result of the table's
//   kinds (-1 or infinity after a failure);
// - the search gives the same text with its reach table built at once, after the usual
//   number of steps, and never, with calls remembered from the first step, and with the
//   bound's bits counted the plain way, and with the first descent's frames written
//   even where its chain alone is the result;
// - the out-of-order passes, which end by the count of units left to share and count a
//   last shared unit without searching, give the scores and leave the instance the text
//   of the passes written out plainly (each removal by first occurrence, each search run)
//   over the same search.
#include <cmath>
#include <cstdint>
#include <limits>

#include "component/values/text_primitives.h"
#include "fuzz_support.h"
#include "fuzzy/common_text_search.h"
#include "fuzzy/fuzzy_compare.h"

namespace lorvane::fuzz {
namespace {

const MethodSpec& Compare() {
  static const MethodSpec* const method = FindMethod("lvFUZZYCOMPARE");
  return *method;
}
const MethodSpec& Match() {
  static const MethodSpec* const method = FindMethod("lvISFUZZYMATCH");
  return *method;
}

WorksheetValue Run(const std::u16string& a, const std::u16string& b, int return_type, bool case_sensitive,
                   bool out_of_order, double strength) {
  std::vector<WorksheetValue> args = {WorksheetValue::Text(a), WorksheetValue::Text(b),
                                      WorksheetValue::Number(return_type), WorksheetValue::Boolean(case_sensitive),
                                      WorksheetValue::Boolean(out_of_order), WorksheetValue::Number(strength)};
  Outcome<WorksheetValue> result = CallChecked(Compare(), args);
  Require(result.ok(), "lvFUZZYCOMPARE failed");
  return std::move(*result);
}

void CheckPair(const std::u16string& a, const std::u16string& b, bool out_of_order, double strength) {
  const std::string where = Utf16ToUtf8(a) + " / " + Utf16ToUtf8(b);
  WorksheetValue by_type[6];
  for (int type = 1; type <= 5; ++type) by_type[type] = Run(a, b, type, true, out_of_order, strength);
  Require(by_type[1].is_text() && by_type[2].is_number(), "return types 1 and 2 of the wrong kind", where);
  const std::u16string& common = by_type[1].text();
  Require(IsSubsequence(common, a) && IsSubsequence(common, b), "the common text is not common", where);
  Require(by_type[2].number() == static_cast<double>(common.size()), "return type 2 is not the common length", where);
  const double longer = by_type[3].number(), shorter = by_type[4].number(), mean = by_type[5].number();
  if (a.empty() && b.empty()) {
    Require(std::isnan(longer) && std::isnan(shorter) && std::isnan(mean), "empty texts without NaN scores", where);
  } else if (!a.empty() && !b.empty()) {
    const double share = static_cast<double>(common.size()) / static_cast<double>(std::max(a.size(), b.size()));
    constexpr double kSlack = 1e-12;
    Require(longer >= share - kSlack && longer <= mean + kSlack && mean <= shorter + kSlack && shorter <= 1 + kSlack,
            "the scores are out of order", where + " " + Describe(by_type[3]) + " " + Describe(by_type[5]) + " " +
                                                    Describe(by_type[4]));
  }
  if (a.size() != b.size()) {
    for (int type = 1; type <= 5; ++type)
      Require(fuzz::SameValue(Run(b, a, type, true, out_of_order, strength), by_type[type]),
              "the order of two texts of different lengths changed a result", where);
  }
  Require(Run(a, b, 1, false, out_of_order, strength) == Run(UpperText(a), UpperText(b), 1, true, out_of_order, strength),
          "ignoring case differs from comparing the upper-case forms", where);
}

// The search's exact shortcuts change no result, whichever of them are in use.
void CheckSearchSettings(const std::u16string& a, const std::u16string& b) {
  const std::string where = Utf16ToUtf8(a) + " / " + Utf16ToUtf8(b);
  const Outcome<std::u16string> usual = fuzzy::FindCommonText(a, b);
  Require(usual.ok(), "the search failed", where);
  fuzzy::SearchLimits reach_at_once, no_reach, remember_all, plain_count, plain_descent;
  reach_at_once.reach_after_steps_per_cell = 0;
  no_reach.reach_after_steps_per_cell = std::numeric_limits<uint32_t>::max();
  remember_all.remember_after_steps = 0;
  remember_all.reach_after_steps_per_cell = 0;
  plain_count.plain_bit_count = true;
  plain_descent.plain_descent = true;
  for (const fuzzy::SearchLimits& limits : {reach_at_once, no_reach, remember_all, plain_count, plain_descent}) {
    const Outcome<std::u16string> found = fuzzy::FindCommonText(a, b, limits);
    Require(found.ok() && *found == *usual, "a setting of the search changed its text", where);
  }
}

// The passes step by step: remove the counted units one at a time by first occurrence,
// stop when a copy runs empty, search what is left, stop when it finds nothing.
void CheckPasses(const std::u16string& a, const std::u16string& b, double strength) {
  const std::string where = Utf16ToUtf8(a) + " / " + Utf16ToUtf8(b);
  std::u16string rest_long = a.size() >= b.size() ? a : b, rest_short = a.size() >= b.size() ? b : a;
  const double len_long = static_cast<double>(rest_long.size()), len_short = static_cast<double>(rest_short.size());
  const double len_mean = static_cast<double>(rest_long.size() + rest_short.size()) / 2;
  const Outcome<std::u16string> common = fuzzy::FindCommonText(rest_long, rest_short);
  Require(common.ok(), "the search failed", where);
  std::u16string last = *common;
  double add_long = 0, add_short = 0, add_mean = 0, weight = strength;
  for (bool going = true; going;) {
    for (const char16_t unit : last) {
      rest_long.erase(rest_long.find(unit), 1);
      going = !rest_long.empty();
      if (!going) break;
      rest_short.erase(rest_short.find(unit), 1);
      going = !rest_short.empty();
      if (!going) break;
    }
    if (!going) break;
    const Outcome<std::u16string> next = fuzzy::FindCommonText(rest_long, rest_short);
    Require(next.ok(), "a pass's search failed", where);
    last = *next;
    if (last.empty()) break;
    const auto n = static_cast<double>(last.size());
    add_long += n / len_long * weight;
    add_short += n / len_short * weight;
    add_mean += n / len_mean * weight;
    weight *= strength;
  }
  fuzzy::CompareOptions options;
  options.strength = strength;
  const Outcome<fuzzy::Comparison> got = fuzzy::CompareTexts(Lorvane(), a, b, options);
  Require(got.ok(), "the comparison failed", where);
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  const double length = static_cast<double>(common->size());
  Require(got->common == *common && same(got->score_long, length / len_long + add_long) &&
              same(got->score_short, length / len_short + add_short) &&
              same(got->score_mean, length / len_mean + add_mean),
          "the passes differ from the passes written out", where);
  Require(Lorvane().best_common_text() == last, "the passes left the instance another text", where);
}

}  // namespace
}  // namespace lorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const std::u16string a = fuzz::FuzzText(in, 40), b = fuzz::FuzzText(in, 40);
      const bool out_of_order = in.ConsumeBool();
      const double strength = in.ConsumeProbability<double>();
      fuzz::CheckPair(a, b, out_of_order, strength);
      fuzz::CheckPasses(a, b, strength);
      break;
    }
    case 3: {
      // Long enough for the tables of long texts, short enough to stay quick.
      const std::u16string a = fuzz::FuzzText(in, 150), b = fuzz::FuzzText(in, 150);
      fuzz::CheckSearchSettings(a, b);
      break;
    }
    case 1: {
      std::vector<WorksheetValue> args = fuzz::FuzzArguments(in, 0, 6);
      const WorksheetValue result = *fuzz::CallChecked(fuzz::Compare(), args);
      fuzz::Require(result.is_text() || result.is_number() || result.is_empty(),
                    "lvFUZZYCOMPARE gave a result of a kind it cannot give", fuzz::Describe(result));
      break;
    }
    default: {
      std::vector<WorksheetValue> args = fuzz::FuzzArguments(in, 0, 7);
      const WorksheetValue result = *fuzz::CallChecked(fuzz::Match(), args);
      fuzz::Require(result.is_boolean() || (result.is_number() && result.number() == std::numeric_limits<double>::infinity()),
                    "lvISFUZZYMATCH gave neither a Boolean nor its failure result", fuzz::Describe(result));
      break;
    }
  }
  return 0;
}

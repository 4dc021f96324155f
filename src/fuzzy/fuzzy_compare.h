// The fuzzy comparison of two texts: their common text and three scores.
//
//   Comparison c = *CompareTexts(self, u"RAT", u"STAR", {});
//   // c.common == u"T"; c.score_long == 0.578125 (1/4 plus the out-of-order passes)
//
// The longer text (the first when both are as long) is searched against the shorter
// with FindCommonText. The out-of-order passes then remove the characters already
// counted (each by its first occurrence) from working copies and search again, each
// pass weighted by a further power of the strength, until a copy runs empty or nothing
// common is left (which the units that the texts share, less those counted so far, tell
// in advance). Scores divide by the longer length, the shorter length and their mean;
// empty texts give 0 / 0 (not a number), as floating-point division does. The steps of
// all searches of a comparison come off one budget.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "component/values/failure.h"
#include "fuzzy/common_text_search.h"
#include "component/function_context.h"

namespace lorvane::fuzzy {

struct CompareOptions {
  bool case_sensitive = true;
  bool out_of_order = true;
  double strength = 0.75;  // already capped at 1
  // False leaves Comparison::common empty (its length and the scores are still given),
  // sparing a copy when only a score is wanted.
  bool keep_common = true;
  // For the whole comparison, all passes together (unless the caller gives a budget).
  SearchLimits limits = {};
};

struct Comparison {
  std::u16string common;  // upper case when the comparison ignores case
  int32_t common_length = 0;
  double score_long = 0;
  double score_short = 0;
  double score_mean = 0;
};

Outcome<Comparison> CompareTexts(FunctionContext& self, std::u16string_view text_1, std::u16string_view text_2,
                                 const CompareOptions& options);

// The same with the steps of every search taken from `budget` instead of
// options.limits, so that many comparisons can share one budget (the fuzzy lookups share
// one between all the comparisons of a call). Fails with kBudgetExceeded once it is spent.
Outcome<Comparison> CompareTexts(FunctionContext& self, std::u16string_view text_1, std::u16string_view text_2,
                                 const CompareOptions& options, SearchLimits& budget);

}  // namespace lorvane::fuzzy

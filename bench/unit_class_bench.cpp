// Patterns that match one unit of a set, found by the table of their units, against the
// same patterns in a non-capturing group, which PCRE2 searches (JIT-compiled): every
// match of each of 10,000 generated names listed (CollectMatches), and counted
// (CountMatches), as the criteria functions and lvREGEX ask for them. Prints the ratio of
// the medians, table / PCRE2 (below 1: the table is faster). Five repetitions,
// interleaved at random, aggregates only:
//
//   bench/unit_class_bench [--benchmark_filter=vowels ...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "generated_names.h"
#include "platform/compiled_regex.h"
#include "ratio_reporter.h"

namespace {

using lorvane::platform::CompiledRegex;
using lorvane::platform::RegexMatch;

// Patterns of every kind that the table takes, with the names of their benchmarks.
struct Case {
  const char* name;
  const char16_t* pattern;
  bool ignore_case;
};
constexpr Case kCases[] = {
    {"any_unit", u".", false}, {"vowels", u"[aeiou]", true}, {"not_lower_case", u"[^a-z]", true},
    {"digits", u"\\d", false}, {"spaces", u"\\s", false},
};

const std::vector<std::u16string>& Names() {
  static const std::vector<std::u16string> names = lorvane::benchdata::CleanNames(10'000);
  return names;
}

std::shared_ptr<CompiledRegex> Compiled(const Case& c, bool table) {
  std::shared_ptr<CompiledRegex> regex =
      CompiledRegex::Compile(table ? std::u16string(c.pattern) : u"(?:" + std::u16string(c.pattern) + u")", c.ignore_case);
  if (regex->matched_by_unit_table() != table) std::fprintf(stderr, "%s: not the expected way\n", c.name);
  return regex;
}

void Listed(benchmark::State& state, const Case& c, bool table) {
  const std::shared_ptr<CompiledRegex> regex = Compiled(c, table);
  std::vector<RegexMatch> matches;
  std::size_t found = 0;
  for (auto _ : state) {
    for (const std::u16string& name : Names()) {
      matches.clear();
      CompiledRegex::Budget budget;
      regex->PrepareFor(name.size());
      if (!regex->CollectMatches(name, true, budget, matches).ok()) state.SkipWithError("failed");
      found += matches.size();
    }
  }
  benchmark::DoNotOptimize(found);
}

void Counted(benchmark::State& state, const Case& c, bool table) {
  const std::shared_ptr<CompiledRegex> regex = Compiled(c, table);
  std::size_t found = 0;
  for (auto _ : state) {
    for (const std::u16string& name : Names()) {
      CompiledRegex::Budget budget;
      regex->PrepareFor(name.size());
      found += regex->CountMatches(name, budget).value();
    }
  }
  benchmark::DoNotOptimize(found);
}

std::string Name(const char* side, const char* kind, const Case& c) {
  return std::string(side) + "/" + kind + "/" + c.name;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases) {
    for (const bool table : {true, false}) {
      const char* side = table ? "table" : "pcre2";
      benchmark::RegisterBenchmark(Name(side, "listed", c).c_str(), Listed, c, table);
      benchmark::RegisterBenchmark(Name(side, "counted", c).c_str(), Counted, c, table);
    }
  }
  InitializeForMedians(argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nOne-unit patterns over 10,000 names, table / PCRE2 (ratio of the medians):\n");
  for (const Case& c : kCases) {
    for (const char* kind : {"listed", "counted"}) {
      reporter.PrintRatio(std::string(c.name) + ", " + kind, Name("table", kind, c), Name("pcre2", kind, c));
    }
  }
  benchmark::Shutdown();
  return 0;
}

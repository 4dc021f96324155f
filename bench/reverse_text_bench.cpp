// The block reversal of righttoleft/reverse_text.h against the unit-by-unit one it
// replaced (std::reverse_copy into kept storage), on names of 12 and of 30 units; prints
// block time over loop time as medians of interleaved repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "righttoleft/reverse_text.h"

namespace {

std::vector<std::u16string> Names(std::size_t length) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 256; ++i) {
    std::u16string name;
    for (std::size_t k = 0; k < length; ++k) name.push_back(static_cast<char16_t>(k == 4 ? u' ' : u'a' + (i + k) % 26));
    names.push_back(name);
  }
  return names;
}

void ReverseLoop(std::u16string_view text, std::u16string& out) {
  out.resize(text.size());
  std::reverse_copy(text.begin(), text.end(), out.begin());
}

template <void (*kReverse)(std::u16string_view, std::u16string&)>
void Reverse(benchmark::State& state) {
  const std::vector<std::u16string> names = Names(static_cast<std::size_t>(state.range(0)));
  std::u16string out;
  std::size_t i = 0;
  for (auto _ : state) {
    kReverse(names[i++ & 255], out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(Reverse<lorvane::ReverseTextInto>)->Name("reverse/blocks")->Arg(12)->Arg(30);
BENCHMARK(Reverse<ReverseLoop>)->Name("reverse/loop")->Arg(12)->Arg(30);

}  // namespace

int main(int argc, char** argv) {
  InitializeForMedians(argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* length : {"12", "30"}) {
    const std::string l = length;
    reporter.PrintRatio("reversing " + l + " units, blocks / loop", "reverse/blocks/" + l,
                        "reverse/loop/" + l);
  }
  benchmark::Shutdown();
  return 0;
}

// The block passes of the per-cell path (hosting/ascii_units.h) against the unit-by-unit
// loops they replaced, on names of 12 and of 30 units; prints block time over loop time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hosting/ascii_units.h"
#include "ratio_reporter.h"

namespace {

std::vector<std::string> Names(std::size_t length) {
  std::vector<std::string> names;
  for (int i = 0; i < 256; ++i) {
    std::string name;
    for (std::size_t k = 0; k < length; ++k) name.push_back(static_cast<char>(k == 4 ? ' ' : 'a' + (i + k) % 26));
    names.push_back(name);
  }
  return names;
}

bool WidenLoop(const char* in, std::size_t size, char16_t* out) {
  unsigned char bits = 0;
  for (std::size_t i = 0; i < size; ++i) {
    bits |= static_cast<unsigned char>(in[i]);
    out[i] = static_cast<unsigned char>(in[i]);
  }
  return bits < 0x80;
}

bool NarrowLoop(const char16_t* in, std::size_t size, char* out, char separator) {
  char16_t bits = 0;
  bool quote = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = in[i];
    bits |= c;
    quote |= (c == static_cast<unsigned char>(separator)) | (c == u'"') | (c == u'\n') | (c == u'\r');
    out[i] = static_cast<char>(c);
  }
  return bits < 0x80 && !quote;
}

template <bool (*kWiden)(const char*, std::size_t, char16_t*)>
void Widen(benchmark::State& state) {
  const std::vector<std::string> names = Names(static_cast<std::size_t>(state.range(0)));
  std::u16string out(64, u'\0');
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& name = names[i++ & 255];
    benchmark::DoNotOptimize(kWiden(name.data(), name.size(), out.data()));
    benchmark::ClobberMemory();
  }
}

template <bool (*kNarrow)(const char16_t*, std::size_t, char*, char)>
void Narrow(benchmark::State& state) {
  std::vector<std::u16string> names;
  for (const std::string& name : Names(static_cast<std::size_t>(state.range(0))))
    names.emplace_back(name.begin(), name.end());
  std::string out(64, '\0');
  std::size_t i = 0;
  for (auto _ : state) {
    const std::u16string& name = names[i++ & 255];
    benchmark::DoNotOptimize(kNarrow(name.data(), name.size(), out.data(), ','));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(Widen<lorvane::WidenAscii>)->Name("widen/blocks")->Arg(12)->Arg(30);
BENCHMARK(Widen<WidenLoop>)->Name("widen/loop")->Arg(12)->Arg(30);
BENCHMARK(Narrow<lorvane::NarrowPlainAscii>)->Name("narrow/blocks")->Arg(12)->Arg(30);
BENCHMARK(Narrow<NarrowLoop>)->Name("narrow/loop")->Arg(12)->Arg(30);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* length : {"12", "30"}) {
    const std::string l = length;
    reporter.PrintRatio("widening " + l + " units, blocks / loop", "widen/blocks/" + l, "widen/loop/" + l);
    reporter.PrintRatio("narrowing " + l + " units, blocks / loop", "narrow/blocks/" + l, "narrow/loop/" + l);
  }
  benchmark::Shutdown();
  return 0;
}

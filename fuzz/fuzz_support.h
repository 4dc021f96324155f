// What the fuzz targets share: one component instance, worksheet values of every kind
// built from the fuzzer's bytes, and checks that stop the run on a broken property.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/method_table.h"
#include "component/values/utf.h"
#include "component/values/worksheet_value.h"
#include "hosting/instance.h"
#include "json_writer.h"

namespace lorvane::fuzz {

// A broken property: print it and abort, so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void Broken(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "property broken: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}
inline void Require(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) Broken(what, detail);
}

// The component, created once per process (creating it arms the registration timer).
inline clsLorvane& Lorvane() {
  static std::unique_ptr<clsLorvane> instance = [] {
    auto created = CreateInstance();
    if (!created) Broken("the component cannot be created");
    return std::move(*created);
  }();
  return *instance;
}

// Texts: mostly from a small alphabet, so that finds and separators meet; sometimes any
// code unit, lone surrogates included.
inline std::u16string FuzzText(FuzzedDataProvider& in, std::size_t max_length = 24) {
  static constexpr char16_t kAlphabet[] = u"ab aAB\t,.-*?$+\\()[]{}|^01239eE#\u00e9\u00c9\u03c3\u03a3\u00df\xd800\xdc00";
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, max_length);
  const bool any_unit = in.ConsumeBool();
  std::u16string text;
  for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
    text.push_back(any_unit ? in.ConsumeIntegral<char16_t>()
                            : kAlphabet[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kAlphabet) - 2)]);
  }
  return text;
}

inline double FuzzNumber(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return in.ConsumeIntegralInRange(-3, 25);
    case 1: return in.ConsumeFloatingPoint<double>();
    case 2: return std::numeric_limits<double>::infinity();
    case 3: return -std::numeric_limits<double>::infinity();
    case 4: return std::numeric_limits<double>::quiet_NaN();
    default: return in.ConsumeIntegralInRange(-400, 400) / 4.0;
  }
}

inline WorksheetValue FuzzScalar(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return WorksheetValue::Empty();
    case 1: return WorksheetValue::Text(FuzzText(in));
    case 2: return WorksheetValue::Number(FuzzNumber(in));
    case 3: return WorksheetValue::Boolean(in.ConsumeBool());
    case 4: return WorksheetValue::Error(in.PickValueInArray({2000, 2007, 2015, 2023, 2029, 2036, 2042}));
    default: return WorksheetValue::Text(FuzzText(in, 4));
  }
}

// A value of any of the eight kinds; arrays and ranges stay small and shallow.
inline WorksheetValue FuzzValue(FuzzedDataProvider& in, int depth = 0) {
  const int kind = in.ConsumeIntegralInRange(0, depth > 1 ? 6 : 9);
  if (kind <= 5) return FuzzScalar(in);
  if (kind == 6) return WorksheetValue::Missing();
  const std::size_t rows = in.ConsumeIntegralInRange<std::size_t>(1, 3);
  const std::size_t columns = in.ConsumeIntegralInRange<std::size_t>(1, 3);
  std::vector<WorksheetValue> cells;
  if (kind == 7) {  // a range: scalar cells only
    for (std::size_t i = 0; i < rows * columns; ++i) cells.push_back(FuzzScalar(in));
    return WorksheetValue::Range(RangeValue::Make(rows, columns, std::move(cells)));
  }
  const int32_t low = in.ConsumeIntegralInRange(-2, 2);
  if (kind == 8) {
    for (std::size_t i = 0; i < columns; ++i) cells.push_back(FuzzValue(in, depth + 1));
    return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(cells), low));
  }
  for (std::size_t i = 0; i < rows * columns; ++i) cells.push_back(FuzzValue(in, depth + 1));
  return WorksheetValue::Array(
      ArrayValue::TwoDimensional(rows, columns, std::move(cells), low, in.ConsumeIntegralInRange(-2, 2)));
}

// Calls a method with `args` padded with Missing; a trapped or cannot-fail function must
// not end with a failure status. Gives the outcome.
inline Outcome<WorksheetValue> CallChecked(const MethodSpec& method, std::vector<WorksheetValue>& args) {
  args.resize(method.params.size(), WorksheetValue::Missing());
  Outcome<WorksheetValue> outcome = Lorvane().Call(method, args);
  if (!outcome.ok()) {
    Require(!method.trap() && method.failure != FailureResult::kCannotFail,
            "a trapped function ended with a failure status",
            std::string(method.name) + ": " + Utf16ToUtf8(outcome.failure().description));
  }
  return outcome;
}

// Up to `most` values of any kind, for the arguments of a call (padded with Missing by
// CallChecked).
inline std::vector<WorksheetValue> FuzzArguments(FuzzedDataProvider& in, std::size_t least, std::size_t most) {
  std::vector<WorksheetValue> args;
  for (std::size_t i = 0, n = in.ConsumeIntegralInRange(least, most); i < n; ++i) args.push_back(FuzzValue(in));
  return args;
}

// Whether the units of `part` stand in `whole` in the same order.
inline bool IsSubsequence(std::u16string_view part, std::u16string_view whole) {
  std::size_t at = 0;
  for (const char16_t unit : whole)
    if (at < part.size() && part[at] == unit) ++at;
  return at == part.size();
}

// A value in the call encoding, for messages.
inline std::string Describe(const WorksheetValue& value) { return cli::JsonText(value); }
inline std::string Describe(const std::vector<WorksheetValue>& args) {
  std::string text = "[";
  for (const WorksheetValue& arg : args) text += (text.size() > 1 ? "," : "") + Describe(arg);
  return text + "]";
}

inline bool SameValue(const WorksheetValue& a, const WorksheetValue& b) {
  if (a.is_number() && b.is_number()) {
    return a.number() == b.number() || (std::isnan(a.number()) && std::isnan(b.number()));
  }
  return a == b;
}

}  // namespace lorvane::fuzz

#include "search/criteria_results.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "component/values/conversions.h"
#include "component/values/text_primitives.h"

namespace lorvane {

namespace {

using platform::RegexMatch;

// A piece of the working text, by 0-based offset and length, already clipped to it.
struct Slice {
  std::size_t offset = 0;
  std::size_t length = 0;

  // Its units in the text; clipped already, so without substr's check.
  std::u16string_view In(std::u16string_view text) const { return {text.data() + offset, length}; }
};

// The pieces of one list element: one, or two joined.
struct Slices {
  Slice first;
  Slice second = {};
};

// The results, with the sums of positions and offsets computed in Num: int64_t when both
// offsets are whole numbers of moderate size, so that every sum is a whole number well
// inside the 32-bit range that rounding can neither change nor fail; double otherwise,
// with the guarded starts and lengths rounded as ToWholeNumber rounds them.
template <class Num>
class ResultBuilder {
 public:
  explicit ResultBuilder(const OccurrenceTable& table)
      : t_(table), w_(table.text), size_(table.text.size()), rpo_(static_cast<Num>(table.position_offset)),
        rlo_(static_cast<Num>(table.length_offset)), L_(static_cast<Num>(table.text.size())),
        n_(table.matches.size()) {}

  Outcome<WorksheetValue> Compute(int return_type) const {
    // Made in place and returned by every path, so that a list is never moved.
    Outcome<WorksheetValue> result(MadeBy{}, [&] { return Unchecked(return_type); });
    if (failed_) {
      result = OverflowFailure();
    } else if (list_units_ > kMaxTextLength) {
      result = CheckTextLength(list_units_).failure();
    }
    return result;
  }

 private:
  WorksheetValue Unchecked(int return_type) const {
    switch (return_type) {
      case 2: return Number(StartFromOtherEnd(0));
      case 3: return TextOf(Region(0));
      case 4: return Number(std::max(RegionLength(0), Num(0)));
      case 5: return TextOf(Before(0));
      case 6: return TextOf(AfterRegion(0));
      case 7: return TextOf(Before(0), Region(0));
      case 8: return TextOf(Region(0), AfterRegion(0));
      case 10: {
        double count = 0;
        for (std::size_t j = 0; j <= n_; ++j)
          if (Piece(j).length > 0) ++count;
        return WorksheetValue::Number(count);
      }
      case 11: return NumberList([&](std::size_t k) { return RegionStart(k); });
      case 12: return NumberList([&](std::size_t k) { return StartFromOtherEnd(k); });
      case 13: return TextList(n_, [&](std::size_t k) { return Slices{Region(k)}; });
      case 14: return NumberList([&](std::size_t k) { return std::max(RegionLength(k), Num(0)); });
      case 15: {
        Num sum = 0;
        for (std::size_t k = 0; k < n_; ++k)
          if (RegionLength(k) > 0) sum += RegionLength(k);
        return Number(sum);
      }
      case 16: return TextList(n_, [&](std::size_t k) { return Slices{Before(k)}; });
      case 17: return TextList(n_, [&](std::size_t k) { return Slices{After(k)}; });
      case 18: return TextList(n_ + 1, [&](std::size_t j) { return Slices{Piece(j)}; });
      case 19: return TextList(n_, [&](std::size_t k) { return Slices{Before(k), Region(k)}; });
      case 20: return TextList(n_, [&](std::size_t k) { return Slices{Region(k), After(k)}; });
      default: return WorksheetValue::Missing();  // not reached: SearchResult passes 2 to 20
    }
  }

  static WorksheetValue Number(Num number) { return WorksheetValue::Number(static_cast<double>(number)); }

  Num Start(std::size_t k) const { return static_cast<Num>(t_.matches[k].first_index); }
  Num Length(std::size_t k) const { return static_cast<Num>(t_.matches[k].length); }
  Num End(std::size_t k) const { return Start(k) + Length(k); }

  Num RegionStart(std::size_t k) const { return Start(k) + 1 + rpo_; }
  Num RegionLength(std::size_t k) const { return Length(k) + rlo_; }
  Num StartFromOtherEnd(std::size_t k) const { return L_ - Start(k) - Length(k) - rpo_ - rlo_ + 1; }

  // Return type 3 for occurrence k.
  Slice Region(std::size_t k) const { return Mid(RegionStart(k), RegionLength(k)); }
  // Return type 5 for the first occurrence; the moved gap before occurrence k otherwise.
  Slice Before(std::size_t k) const {
    if (k == 0) return Left(Start(0) + rpo_);
    return Mid(End(k - 1) + 1 + rpo_, Start(k) - End(k - 1));
  }
  // Return type 6 for occurrence k: the text after its region, to the end.
  Slice AfterRegion(std::size_t k) const { return Right(L_ - End(k) - rpo_ - rlo_); }
  // The moved gap after occurrence k; after the last one, the text after its region.
  Slice After(std::size_t k) const {
    if (k + 1 < n_) return Mid(End(k) + 1 + rpo_, Start(k + 1) - End(k));
    return AfterRegion(k);
  }
  // Piece j of list 18: the gap before occurrence j, and for j = n the text after the last.
  Slice Piece(std::size_t j) const { return j < n_ ? Before(j) : After(n_ - 1); }

  // The guarded pieces, as MidText, LeftText and RightText give them on the rounded start
  // and length: empty where the guard holds (a start before the text, a negative length).
  // A number too large to round is noted and fails the result once it is complete, which
  // keeps the loops over the occurrences free of per-element failure handling.
  Slice Mid(Num start, Num length) const {
    if (start < 1 || length < 0) return {};
    const std::size_t offset = Whole(start) - 1, whole_length = Whole(length);
    if (offset >= size_) return {};
    return {offset, std::min(whole_length, size_ - offset)};
  }
  Slice Left(Num length) const {
    if (length < 0) return {};
    return {0, std::min(Whole(length), size_)};
  }
  Slice Right(Num length) const {
    if (length < 0) return {};
    const std::size_t keep = std::min(Whole(length), size_);
    return {size_ - keep, keep};
  }
  // A guarded start or length, never negative, as a whole number.
  std::size_t Whole(Num x) const {
    if constexpr (std::is_integral_v<Num>) {
      return static_cast<std::size_t>(x);
    } else {
      const Outcome<int32_t> whole = RoundToWholeNumber(x);
      if (whole) return static_cast<std::size_t>(*whole);
      failed_ = true;
      return 0;
    }
  }

  // The text of one or two slices joined, turned back when the search ran on the
  // reversed text, so that it reads as in the given text.
  WorksheetValue TextOf(Slice a, Slice b = {}) const {
    const std::u16string_view first = a.In(w_), second = b.In(w_);
    if (second.empty()) {
      if (!t_.turn_back) return WorksheetValue(WorksheetValue::TextCopy{}, first);
      return WorksheetValue::Text(std::u16string(first.rbegin(), first.rend()));
    }
    std::u16string text;
    text.reserve(first.size() + second.size());
    if (t_.turn_back) {
      text.append(second.rbegin(), second.rend());
      text.append(first.rbegin(), first.rend());
    } else {
      text.append(first);
      text.append(second);
    }
    return WorksheetValue::Text(std::move(text));
  }

  // A list of count texts, element k the text of the slices make(k) gives. A text that
  // reads as it stands is built in its place in the list, and the list in the allocation
  // of its array.
  template <class MakeSlices>
  WorksheetValue TextList(std::size_t count, MakeSlices make) const {
    ArrayValue::ListBuilder list(count);
    // Kept in locals, which the calls that make each text cannot change.
    const std::u16string_view w = w_;
    const bool turn_back = t_.turn_back;
    std::size_t units = list_units_;
    for (std::size_t k = 0; k < count; ++k) {
      const Slices slices = make(k);
      // Regions lengthened by a large length offset each reach to the end of the text, so
      // the elements together could take the square of its length: they share the
      // longest text's bound.
      units += slices.first.length + slices.second.length;
      if (units > kMaxTextLength) break;
      if (!turn_back && slices.second.length == 0) {
        list.Emplace(WorksheetValue::TextCopy{}, slices.first.In(w));
      } else {
        list.Emplace(TextOf(slices.first, slices.second));
      }
    }
    list_units_ = units;
    return WorksheetValue::Array(std::move(list).Done());
  }

  // A list of number texts, one per occurrence.
  template <class MakeNumber>
  WorksheetValue NumberList(MakeNumber make) const {
    ArrayValue::ListBuilder list(n_);
    for (std::size_t k = 0; k < n_; ++k) list.Emplace(WorksheetValue::Text(NumberText(static_cast<double>(make(k)))));
    return WorksheetValue::Array(std::move(list).Done());
  }

  const OccurrenceTable& t_;
  std::u16string_view w_;
  std::size_t size_;
  Num rpo_, rlo_, L_;
  std::size_t n_;
  mutable bool failed_ = false;
  mutable std::size_t list_units_ = 0;  // the units of a text list's elements together
};

constexpr double kModerate = 1 << 29;

// Within the range, the cast truncates exactly as std::trunc does, without a call.
bool IsModerateWholeNumber(double x) {
  return x > -kModerate && x < kModerate && x == static_cast<double>(static_cast<int64_t>(x));
}

}  // namespace

Outcome<WorksheetValue> BuiltSearchResult(int return_type, const OccurrenceTable& table) {
  if (IsModerateWholeNumber(table.position_offset) && IsModerateWholeNumber(table.length_offset) &&
      table.text.size() < static_cast<std::size_t>(kModerate))
    return ResultBuilder<int64_t>(table).Compute(return_type);
  return ResultBuilder<double>(table).Compute(return_type);
}

}  // namespace lorvane

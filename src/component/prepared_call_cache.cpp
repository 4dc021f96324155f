#include "component/prepared_call_cache.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <cstdint>
#include <cstring>

namespace lorvane {

namespace {

const WorksheetValue& MissingValue() {
  static const WorksheetValue missing = WorksheetValue::Missing();
  return missing;
}

// The Array that holds a list parameter's elements, when `value` is one with room for
// `element`; nullptr otherwise.
const ArrayValue* ListHolding(const WorksheetValue& value, std::size_t element) {
  if (!value.is_array()) return nullptr;
  const ArrayValue& array = value.array();
  if (array.dimensions() != 1 || array.extent(1) <= element) return nullptr;
  return &array;
}

bool SameShape(const ArrayValue& a, const ArrayValue& b) {
  if (a.dimensions() != b.dimensions() || a.is_cross_list() != b.is_cross_list()) return false;
  for (int d = 1; d <= a.dimensions(); ++d)
    if (a.extent(d) != b.extent(d) || a.lower_bound(d) != b.lower_bound(d)) return false;
  return true;
}

// Element by element, leaving out the one at `skipped` (a 0-based offset of a list). The
// elements of arrays of one shape are in the same order in list_elements() (row by row,
// or a cross list's elements), and a list's offset is its element's index there.
bool SameArray(const ArrayValue& a, const ArrayValue& b, std::size_t skipped = ColumnPlace::kWholeParameter) {
  if (&a == &b && skipped == ColumnPlace::kWholeParameter) return true;
  if (!SameShape(a, b)) return false;
  const std::span<const WorksheetValue> x = a.list_elements(), y = b.list_elements();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (i != skipped && !x[i].SamePlainWord(y[i]) && !PreparedCallCache::SameText(x[i], y[i]) &&
        !IdenticalValues(x[i], y[i]))
      return false;
  return true;
}

// Mixes `value` into a fingerprint of values.
std::size_t Mix(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2)); }

// A text's units hashed four at a time, a multiply and a shift each: a call whose fixed
// arguments are new every time (two cells of a row) pays this on every call, where the
// library's byte hash cost four times as much for a name. Equal units, equal hash.
std::size_t HashUnits(std::u16string_view text) {
  uint64_t hash = text.size() * 0x9e3779b97f4a7c15u;
  const char16_t* unit = text.data();
  std::size_t left = text.size();
  for (; left >= 4; left -= 4, unit += 4) {
    uint64_t word;
    std::memcpy(&word, unit, sizeof word);
    hash = (hash ^ word) * 0xff51afd7ed558ccdu;
    hash ^= hash >> 32;
  }
  uint64_t tail = 0;
  for (; left > 0; --left, ++unit) tail = tail << 16 | *unit;
  hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53u;
  return static_cast<std::size_t>(hash ^ hash >> 29);
}

// The fixed arguments of a call walked once, nothing copied: whether they can be a key
// (nothing in them refers to cells, their text units and elements weigh at most
// kMaxWeight) and their fingerprint, equal for equal values (IdenticalValues). A text
// past the weight is not hashed at all.
class KeyWalk {
 public:
  explicit KeyWalk(std::size_t seed) : fingerprint_(seed) {}

  // Adds `value`; false when the arguments cannot be a key (the walk stops there). Each
  // value mixes in one word, its kind with its content.
  bool Add(const WorksheetValue& value) {
    ++weight_;
    const auto kind = static_cast<std::size_t>(value.kind());
    std::size_t content = 0;
    switch (value.kind()) {
      case ValueKind::kText: {
        const std::u16string_view text = value.text();
        weight_ += text.size();
        if (weight_ > PreparedCallCache::kMaxWeight) return false;
        content = HashUnits(text);
        break;
      }
      case ValueKind::kNumber: content = std::bit_cast<uint64_t>(value.number()); break;
      case ValueKind::kBoolean: content = value.boolean() ? 1 : 0; break;
      case ValueKind::kError: content = static_cast<std::size_t>(value.error_number()); break;
      case ValueKind::kRange: return false;
      case ValueKind::kArray: return AddArray(value.array());
      default: break;
    }
    fingerprint_ = Mix(fingerprint_, content * 8 + kind);
    return weight_ <= PreparedCallCache::kMaxWeight;
  }

  std::size_t fingerprint() const { return fingerprint_; }

 private:
  bool AddArray(const ArrayValue& array) {
    fingerprint_ = Mix(fingerprint_, array.extent(1) * 8 + static_cast<std::size_t>(ValueKind::kArray));
    if (array.is_cross_list()) {
      for (const WorksheetValue& element : array.list_elements())
        if (!Add(element)) return false;
      return true;
    }
    const std::size_t rows = array.extent(1), columns = array.dimensions() == 2 ? array.extent(2) : 1;
    for (std::size_t row = 0; row < rows; ++row)
      for (std::size_t column = 0; column < columns; ++column)
        if (!Add(array.at_offset(row, column))) return false;
    return true;
  }

  std::size_t weight_ = 0;
  std::size_t fingerprint_;
};

}  // namespace

const WorksheetValue& CellAt(std::span<const WorksheetValue> args, ColumnPlace place) {
  if (place.parameter >= args.size()) return MissingValue();
  const WorksheetValue& value = args[place.parameter];
  if (!place.in_list()) return value;
  const ArrayValue* list = ListHolding(value, place.element);
  return list != nullptr ? list->at_offset(place.element, 0) : MissingValue();
}

bool IdenticalValues(const WorksheetValue& a, const WorksheetValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case ValueKind::kEmpty:
    case ValueKind::kMissing: return true;
    case ValueKind::kText: return PreparedCallCache::SameText(a, b);
    case ValueKind::kNumber:
      // The bits, not the numbers: 0 and -0 may read differently, and a NaN is a NaN.
      return std::bit_cast<uint64_t>(a.number()) == std::bit_cast<uint64_t>(b.number()) &&
             a.number_type() == b.number_type();
    case ValueKind::kBoolean: return a.boolean() == b.boolean();
    case ValueKind::kError: return a.error_number() == b.error_number();
    case ValueKind::kRange: return false;
    case ValueKind::kArray: return SameArray(a.array(), b.array());
  }
  return false;
}

bool PreparedCallCache::SameAt(const Entry& entry, std::span<const WorksheetValue> args, ColumnPlace cell,
                               std::size_t p) {
  const WorksheetValue& fixed = entry.fixed[p];
  if (p != cell.parameter) return IdenticalValues(fixed, args[p]);
  if (!cell.in_list()) return true;
  const ArrayValue* list = ListHolding(args[p], cell.element);
  return list != nullptr && SameArray(fixed.array(), *list, cell.element);
}

ColumnBody* PreparedCallCache::FindAmongAll(ColumnPreparer preparer, std::span<const WorksheetValue> args,
                                            ColumnPlace cell, std::span<const std::size_t>* changed) {
  if (preparer == nullptr || cell.parameter >= args.size()) return nullptr;
  // One walk over the fixed arguments, the cell left out and a list's other elements in:
  // a call with cells among them, or too large ones, is never kept, and stops the walk.
  KeyWalk key(Mix(Mix(std::hash<const void*>()(reinterpret_cast<const void*>(preparer)), cell.parameter), cell.element));
  for (std::size_t p = 0; p < args.size(); ++p) {
    if (p != cell.parameter) {
      if (!key.Add(args[p])) return nullptr;
    } else if (cell.in_list()) {
      const ArrayValue* list = ListHolding(args[p], cell.element);
      if (list == nullptr || list->is_cross_list()) return nullptr;
      for (std::size_t i = 0; i < list->extent(1); ++i)
        if (i != cell.element && !key.Add(list->at_offset(i, 0))) return nullptr;
    }
  }
  const std::size_t fingerprint = key.fingerprint() & fingerprint_mask_;
  // The kept fingerprints first: a miss costs integer compares, the exact comparison is
  // made only where a fingerprint is the same.
  for (Entry& entry : entries_)
    if (entry.fingerprint == fingerprint && entry.preparer != nullptr && Matches(entry, preparer, args, cell))
      return Found(entry, changed);

  // Seen for the first time: remembered by the fingerprint only.
  if (std::find(seen_once_.begin(), seen_once_.end(), fingerprint) == seen_once_.end()) {
    seen_once_[next_seen_] = fingerprint;
    next_seen_ = (next_seen_ + 1) % kFingerprints;
    return nullptr;
  }
  Entry* oldest = &entries_[0];
  for (Entry& entry : entries_)
    if (entry.last_used < oldest->last_used) oldest = &entry;
  // The fixed arguments as a column's preparer takes them: the cell's place a Missing.
  std::vector<WorksheetValue> fixed = GeneralArguments(args, cell, MissingValue());

  ++preparations_;
  std::unique_ptr<ColumnBody> body = preparer(fixed, cell.written());
  std::vector<std::size_t> differ;
  if (body) {
    const Arguments prepared = body->arguments();
    for (std::size_t p = 0; p < fixed.size() && p < prepared.size(); ++p)
      if (p != cell.parameter && !IdenticalValues(fixed[p], prepared[p])) differ.push_back(p);
  }
  if (last_found_ == oldest) last_found_ = nullptr;
  *oldest = Entry{preparer, cell, std::move(fixed), std::move(body), fingerprint, 0, std::move(differ)};
  return Found(*oldest, changed);
}

}  // namespace lorvane

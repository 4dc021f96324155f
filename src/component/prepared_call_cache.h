// PreparedCallCache: the bodies prepared for single calls, kept by the values of their
// fixed arguments.
//
// A host that calls a function one call at a time (`lorvane call` and `eval`, a worksheet
// cell, a Python scalar, the automation component) often gives the same arguments but one
// again and again: a column of cells each with =lvEXCLUDE(A1; "a"). The body that the
// method prepares for a column (column_body.h) then serves those calls too: the cache
// finds the body prepared for the same fixed arguments, or prepares one and keeps it.
//
//   PreparedCallCache cache;                                // one per instance: one thread
//   const ColumnPlace cell = {.parameter = 0};              // the argument that varies
//   if (ColumnBody* body = cache.Find(method.prepare_column, args, cell))
//     result = lorvane.CallColumn(method, *body, CellAt(args, cell));
//   else
//     result = lorvane.Call(method, args);                  // the general way
//
// clsLorvane::Call does this for every method whose table entry gives `call_cell` beside
// `prepare_column`. A method opts in once its body leaves a call's fixed arguments as its
// general body does (the defaults written back, whatever the cell gives): the cache copies
// back only where the body's arguments() differ from the call's. A general body that also
// rewrites the cell's own argument (a conversion written back) is matched by overriding
// ColumnBody::LeaveCell.
//
// Two arguments are the same key only when they are the same value exactly: the same
// kind, a number of the same type and bits, a text of the same units, an array of the
// same shape and elements. A call that holds a Range anywhere among its fixed arguments
// is never kept, as the cells behind it may change between calls. A body is prepared
// only when the same fixed arguments come a second time (a fingerprint of the last few
// calls' fixed arguments is kept, not the arguments), so that calls whose fixed arguments
// change every time (two cells of a row) pay no preparation. The cache holds a few
// preparations (kCapacity), the least recently used one giving way, and keeps none whose
// fixed arguments weigh more than kMaxWeight (text units and elements), so its memory
// stays within a few megabytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "component/values/worksheet_value.h"
#include "component/column_body.h"

namespace lorvane {

// The value at `place` of a call's arguments (one per parameter); Missing when the call
// has no such value (a list shorter than the place).
const WorksheetValue& CellAt(std::span<const WorksheetValue> args, ColumnPlace place);

// Whether `a` and `b` are the same value exactly (see above); false for any Range.
bool IdenticalValues(const WorksheetValue& a, const WorksheetValue& b);

class PreparedCallCache {
 public:
  static constexpr std::size_t kCapacity = 8;
  static constexpr std::size_t kFingerprints = 16;  // of calls seen once, not prepared
  static constexpr std::size_t kMaxWeight = std::size_t{1} << 18;

  // The body prepared for `args` (one per parameter) with the value at `cell` varying:
  // one kept from an earlier call with the same fixed arguments, else, when they came
  // once before, one `preparer` makes now, kept for the next calls. nullptr when they
  // come for the first time, when the preparer gives none for them (remembered too, so
  // the general way is chosen without asking again), when they cannot be a key, or when
  // `cell` is not in the arguments.
  // `changed`, when given, receives the parameters in which the body's arguments() differ
  // from the call's fixed arguments (the defaults its preparation wrote back): all that a
  // caller copies back into a call's arguments after it.
  ColumnBody* Find(ColumnPreparer preparer, std::span<const WorksheetValue> args, ColumnPlace cell,
                   std::span<const std::size_t>* changed = nullptr) {
    // The key of the last call first, inline and without a fingerprint: a run of calls
    // mostly repeats one key, and equal values hold no Range and weigh what the kept ones
    // weigh.
    if (last_found_ != nullptr && Matches(*last_found_, preparer, args, cell)) return Found(*last_found_, changed);
    return FindAmongAll(preparer, args, cell, changed);
  }

  // Whether both are texts of the same units, by their units' bytes: the commonest key
  // that owns its storage (a find text, a replacement), told inline, as it is compared on
  // every call that it serves.
  static bool SameText(const WorksheetValue& a, const WorksheetValue& b) {
    if (!a.is_text() || !b.is_text()) return false;
    const std::u16string& x = a.text();
    const std::u16string& y = b.text();
    if (x.size() != y.size()) return false;
    if (x.size() > 8) return std::memcmp(x.data(), y.data(), x.size() * sizeof(char16_t)) == 0;
    // A short text unit by unit: a call of memcmp costs more than the comparison.
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] != y[i]) return false;
    return true;
  }

  // How many preparations the cache has asked for: what a test counts to show that
  // calls were served from it.
  std::size_t preparations() const { return preparations_; }
  // How many calls it has served from a kept preparation: what a caller counts to judge
  // whether the lookup pays.
  std::size_t hits() const { return hits_; }

  // Keeps only the bits of `mask` of every fingerprint from now on: what a test sets (0:
  // every key the same fingerprint) to show that a fingerprint alone never picks a body.
  void MaskFingerprints(std::size_t mask) { fingerprint_mask_ = mask; }

 private:
  struct Entry {
    ColumnPreparer preparer = nullptr;
    ColumnPlace cell;
    std::vector<WorksheetValue> fixed;  // as the preparer took them: the cell a Missing place
    std::unique_ptr<ColumnBody> body;   // nullptr: the general way
    std::size_t fingerprint = 0;
    std::size_t last_used = 0;
    std::vector<std::size_t> changed;  // where body->arguments() differ from `fixed`
  };
  // Whether `entry` is the key of these arguments: the omitted arguments, numbers and
  // switches of a call told alike inline, in two compares each (the cell's place, a
  // Missing in `fixed`, and the other values looked at closer by SameAt).
  static bool Matches(const Entry& entry, ColumnPreparer preparer, std::span<const WorksheetValue> args,
                      ColumnPlace cell) {
    if (entry.preparer != preparer || preparer == nullptr || entry.cell.parameter != cell.parameter ||
        entry.cell.element != cell.element || entry.fixed.size() != args.size())
      return false;
    const WorksheetValue* fixed = entry.fixed.data();
    const WorksheetValue* given = args.data();
    const std::size_t count = args.size();
    // The cell's own argument is no part of the key, unless it is a list, whose other
    // elements are (SameAt compares them).
    const std::size_t cell_parameter = cell.in_list() ? count : cell.parameter;
    for (std::size_t p = 0; p < count; ++p) {
      if (fixed[p].SamePlainWord(given[p]) || p == cell_parameter || SameText(fixed[p], given[p])) continue;
      if (!SameAt(entry, args, cell, p)) return false;
    }
    return true;
  }

  static bool SameAt(const Entry& entry, std::span<const WorksheetValue> args, ColumnPlace cell, std::size_t p);
  ColumnBody* Found(Entry& entry, std::span<const std::size_t>* changed) {
    ++hits_;
    entry.last_used = ++clock_;
    last_found_ = &entry;
    if (changed != nullptr) *changed = entry.changed;
    return entry.body.get();
  }
  ColumnBody* FindAmongAll(ColumnPreparer preparer, std::span<const WorksheetValue> args, ColumnPlace cell,
                           std::span<const std::size_t>* changed);

  std::array<Entry, kCapacity> entries_;
  Entry* last_found_ = nullptr;  // tried first: a run of calls mostly repeats one key
  std::array<std::size_t, kFingerprints> seen_once_{};  // a ring, the newest at next_seen_
  std::size_t next_seen_ = 0;
  std::size_t clock_ = 0;
  std::size_t preparations_ = 0;
  std::size_t hits_ = 0;
  std::size_t fingerprint_mask_ = ~std::size_t{0};
};

}  // namespace lorvane

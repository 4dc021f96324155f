#include "fuzzy/lookup_bound.h"

#include <algorithm>
#include <bit>

#include "fuzzy/lookup_score.h"

namespace lorvane::fuzzy {

KeyProfile::KeyProfile() : slot_(std::make_unique<uint32_t[]>(65536)) {}
KeyProfile::~KeyProfile() = default;

void KeyProfile::Clear() {
  for (const char16_t unit : key_) slot_[unit] = 0;
  key_.clear();
}

void KeyProfile::Set(std::u16string_view key) {
  Clear();
  key_.assign(key);
  words_ = key.size() <= kMaxBitVectorKey ? (key.size() + 63) / 64 : 0;
  uint32_t slots = 1;
  for (const char16_t unit : key)
    if (slot_[unit] == 0) slot_[unit] = slots++;
  masks_.assign(static_cast<std::size_t>(slots) * words_, 0);
  counts_.assign(slots, 0);
  used_.assign(slots, 0);
  row_.resize(words_);
  for (std::size_t i = 0; i < key.size(); ++i) {
    const uint32_t slot = slot_[key[i]];
    if (words_ > 0) masks_[slot * words_ + i / 64] |= uint64_t{1} << (i % 64);
    ++counts_[slot];
  }
}

// The bit-parallel longest common subsequence (Allison and Dix; Hyyrö's form): a vector V
// over the key's positions, all ones at first; for each unit c of the item,
// U = V & mask(c) and V = (V + U) | (V - U). The zero bits of V then count the LCS. As U
// is a subset of V, V - U is V & ~U and borrows nothing; the addition carries from word
// to word. The test compares it with the dynamic program on random texts.
int32_t KeyProfile::Lcs(std::u16string_view item) {
  if (words_ == 0) return 0;
  const std::size_t last_bits = key_.size() - (words_ - 1) * 64;
  const uint64_t last_mask = last_bits == 64 ? ~uint64_t{0} : (uint64_t{1} << last_bits) - 1;
  if (words_ == 1) {
    uint64_t v = ~uint64_t{0};
    for (const char16_t unit : item) {
      const uint64_t u = v & masks_[slot_[unit]];
      v = (v + u) | (v - u);
    }
    return std::popcount(~v & last_mask);
  }
  std::fill(row_.begin(), row_.end(), ~uint64_t{0});
  for (const char16_t unit : item) {
    const uint64_t* mask = &masks_[slot_[unit] * words_];
    uint64_t carry = 0;
    for (std::size_t w = 0; w < words_; ++w) {
      const uint64_t v = row_[w], u = v & mask[w];
      const uint64_t sum = v + u, total = sum + carry;
      carry = (sum < v) | (total < sum);
      row_[w] = total | (v - u);
    }
  }
  int32_t zeros = 0;
  for (std::size_t w = 0; w + 1 < words_; ++w) zeros += std::popcount(~row_[w]);
  return zeros + std::popcount(~row_[words_ - 1] & last_mask);
}

int32_t KeyProfile::SharedUnits(std::u16string_view item) {
  int32_t shared = 0;
  for (const char16_t unit : item) {
    const uint32_t slot = slot_[unit];
    if (slot != 0 && used_[slot]++ < counts_[slot]) ++shared;
  }
  for (const char16_t unit : item) used_[slot_[unit]] = 0;
  return shared;
}

double KeyProfile::Bound(std::u16string_view item) {
  const double shared = SharedUnits(item);
  const double lcs = words_ > 0 ? Lcs(item) : shared;
  const double longer = static_cast<double>(std::max(key_.size(), item.size()));
  return (lcs + kLookupStrength * (shared - lcs)) / longer + kBoundMargin;
}

}  // namespace lorvane::fuzzy

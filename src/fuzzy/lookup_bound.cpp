#include "fuzzy/lookup_bound.h"

#include <algorithm>

#include "component/values/instruction_sets.h"
#include "fuzzy/lookup_score.h"

#if LORVANE_SSE2
#include <emmintrin.h>
#endif

namespace lorvane::fuzzy {

namespace {

// The bits set in a word. std::popcount is a library call where the build may not use the
// processor's instruction; this stays inline, once per item.
int32_t CountOnes(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int32_t>((bits * 0x0101010101010101ull) >> 56);
}

}  // namespace

static_assert(kLookupBoundWeight == kLookupStrength);

UnitBuckets CountBuckets(std::u16string_view text) {
  UnitBuckets buckets;
  uint32_t counts[32] = {};
  for (const char16_t unit : text) ++counts[unit & 31];
  for (int b = 0; b < 32; ++b) {
    buckets.overflow |= counts[b] > 255;
    buckets.count[b] = static_cast<uint8_t>(counts[b]);
  }
  return buckets;
}

int32_t SharedBucketBound(const UnitBuckets& a, const UnitBuckets& b) {
#if LORVANE_SSE2
  // Sixteen byte minimums at a time, summed by the sum of absolute differences from 0.
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.count)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.count)));
  const __m128i high = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.count + 16)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.count + 16)));
  const __m128i sums = _mm_add_epi64(_mm_sad_epu8(low, zero), _mm_sad_epu8(high, zero));
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
#else
  int32_t shared = 0;
  for (int i = 0; i < 32; ++i) shared += a.count[i] < b.count[i] ? a.count[i] : b.count[i];
  return shared;
#endif
}

KeyProfile::KeyProfile() : slot_(std::make_unique<uint32_t[]>(65536)) {}
KeyProfile::~KeyProfile() = default;

void KeyProfile::Clear() {
  for (const char16_t unit : key_) slot_[unit] = 0;
  key_.clear();
}

void KeyProfile::Set(std::u16string_view key) {
  Clear();
  key_.assign(key);
  buckets_ = CountBuckets(key);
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
    return CountOnes(~v & last_mask);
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
  for (std::size_t w = 0; w + 1 < words_; ++w) zeros += CountOnes(~row_[w]);
  return zeros + CountOnes(~row_[words_ - 1] & last_mask);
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


}  // namespace lorvane::fuzzy

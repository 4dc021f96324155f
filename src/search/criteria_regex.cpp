#include "search/criteria_regex.h"

#include <algorithm>
#include <atomic>

#include "search/criteria_pattern.h"

namespace lorvane {

namespace {

// Distinct criteria kept per thread.
constexpr std::size_t kCacheSize = 16;

// The tickets of the entries, counted over every thread; 0 is never given.
std::atomic<uint64_t> last_ticket{0};

}  // namespace

const CriteriaRegex* CriteriaRegexCache::FindFurther(uint64_t ticket) {
  auto hit = std::find_if(entries_.begin(), entries_.end(),
                          [ticket](const std::unique_ptr<CriteriaRegex>& entry) { return entry->ticket == ticket; });
  if (hit == entries_.end()) return nullptr;
  std::rotate(entries_.begin(), hit, hit + 1);
  return entries_.front().get();
}

const CriteriaRegex& CriteriaRegexCache::Lookup(std::u16string_view find_text, std::u16string_view find_before_text,
                                                std::u16string_view find_not_before_text, bool ignore_case) {
  // A hit moves to the front, a miss takes over the last entry.
  auto hit = std::find_if(entries_.begin(), entries_.end(), [&](const std::unique_ptr<CriteriaRegex>& entry) {
    return entry->ignore_case == ignore_case && platform::SameUnits(entry->find_text, find_text) &&
           platform::SameUnits(entry->find_before_text, find_before_text) &&
           platform::SameUnits(entry->find_not_before_text, find_not_before_text);
  });
  if (hit == entries_.end()) {
    if (entries_.size() < kCacheSize) entries_.push_back(std::make_unique<CriteriaRegex>());
    CriteriaRegex& entry = *entries_.back();
    entry.find_text.assign(find_text);
    entry.find_before_text.assign(find_before_text);
    entry.find_not_before_text.assign(find_not_before_text);
    entry.ignore_case = ignore_case;
    // The entry's buffers and compiled pattern are reused: criteria that change on every
    // call (a column of find texts) then cost no allocation for a short literal.
    BuildSearchPattern(find_text, find_before_text, find_not_before_text, entry.pattern);
    platform::CompiledRegex::CompileInto(entry.regex, entry.pattern, ignore_case);
    entry.ticket = last_ticket.fetch_add(1, std::memory_order_relaxed) + 1;
    hit = entries_.end() - 1;
  }
  std::rotate(entries_.begin(), hit, hit + 1);
  return *entries_.front();
}

}  // namespace lorvane

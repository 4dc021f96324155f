// The pattern of a set of criteria and its compiled regular expression, kept per thread.
//
// A column of cells searched by one formula repeats the same criteria on every call;
// looking them up here costs a comparison of the three criteria texts with the last ones
// used (inline, no hashing) instead of translating them into a pattern and looking that
// up among the compiled patterns. It is the engine's only cache: a miss compiles the
// pattern itself rather than going through the service's cache of patterns, which other
// criteria hardly ever share. Nothing in an entry depends on the text searched, so no
// call sees anything of another.
//
//   CriteriaRegexCache cache;   // one per thread: see criteria_search.cpp
//   const CriteriaRegex& found = cache.For(u"a*", u"", u"", /*ignore_case=*/false);
//   found.pattern;   // u"a.*?"
//   found.regex;     // compiled (or holding the compile failure in its status())
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compiled_regex.h"
#include "platform/same_units.h"

namespace lorvane {

struct CriteriaRegex {
  // The key.
  std::u16string find_text, find_before_text, find_not_before_text;
  bool ignore_case = false;
  // What the key gives.
  std::u16string pattern;  // BuildSearchPattern of the three criteria
  std::shared_ptr<platform::CompiledRegex> regex;
  // Set with the key, and unique in the process: no other key in any thread's cache ever
  // had the same ticket, so a caller that kept it knows the entry by it (see Find).
  uint64_t ticket = 0;
};

class CriteriaRegexCache {
 public:
  // The entry of these criteria, made on a miss. It stays valid until the next call of
  // For, which may reuse it for other criteria.
  [[gnu::always_inline]] const CriteriaRegex& For(std::u16string_view find_text, std::u16string_view find_before_text,
                           std::u16string_view find_not_before_text, bool ignore_case) {
    if (!entries_.empty()) {
      const CriteriaRegex& last = *entries_.front();
      if (last.ignore_case == ignore_case && platform::SameUnits(last.find_text, find_text) &&
          platform::SameUnits(last.find_before_text, find_before_text) &&
          platform::SameUnits(last.find_not_before_text, find_not_before_text))
        return last;
    }
    return Lookup(find_text, find_before_text, find_not_before_text, ignore_case);
  }
  // The entry that For gave under `ticket` (in this thread) while it still holds that
  // key, made the most recently used; nullptr once it went to other criteria: a caller
  // that searches with the same criteria call after call (a column of cells) finds them
  // again by one comparison, or by the tickets alone where another column's criteria came
  // between (two criteria calls in one formula), instead of the texts'. Only this cache's
  // own entries are read, so a ticket kept from another thread's cache does no harm: it
  // never matches here.
  const CriteriaRegex* Find(uint64_t ticket) {
    if (!entries_.empty() && entries_.front()->ticket == ticket) return entries_.front().get();
    return FindFurther(ticket);
  }

 private:
  const CriteriaRegex* FindFurther(uint64_t ticket);
  const CriteriaRegex& Lookup(std::u16string_view find_text, std::u16string_view find_before_text,
                              std::u16string_view find_not_before_text, bool ignore_case);

  // Most recently used first.
  std::vector<std::unique_ptr<CriteriaRegex>> entries_;
};

}  // namespace lorvane

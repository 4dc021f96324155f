#include "platform/regex_service.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "component/values/text_primitives.h"
#include "platform/compiled_regex.h"
#include "platform/regex_replacement.h"

namespace lorvane::platform {

RegexService::RegexService() = default;
RegexService::RegexService(std::shared_ptr<CompiledRegex> compiled)
    : ignore_case_(compiled->ignore_case()), regex_(std::move(compiled)) {}
RegexService::~RegexService() = default;

void RegexService::SetIgnoreCase(bool ignore_case) {
  if (ignore_case != ignore_case_ && regex_) {
    regex_ = CompiledRegex::Cached(regex_->pattern(), ignore_case);
    first_match_ticket_ = 0;
  }
  ignore_case_ = ignore_case;
}

void RegexService::SetGlobal(bool global) { global_ = global; }

void RegexService::SetPattern(std::u16string_view pattern) {
  // Looked up at once, so that the pattern need not be copied; a failure waits for Test.
  regex_ = CompiledRegex::Cached(pattern, ignore_case_);
  first_match_ticket_ = 0;
}

CompiledRegex& RegexService::Regex() {
  if (!regex_) regex_ = CompiledRegex::Cached(u"", ignore_case_);
  return *regex_;
}

Status RegexService::Prepare(std::u16string_view text) { return Regex().PrepareToScan(text); }

// Calls on_match(groups) for the first match, or for every match when Global, until
// on_match returns false; the first from what Test kept when it searched this text.
template <class OnMatch>
Status RegexService::Scan(std::u16string_view text, OnMatch&& on_match) {
  CompiledRegex& regex = *regex_;
  CompiledRegex::Budget budget;
  std::size_t start = 0;
  if (const CompiledRegex::FirstMatch* kept = regex.FirstMatchOf(first_match_ticket_, text)) {
    if (!kept->found) return Ok();
    if (!on_match(std::span<const std::size_t>(kept->groups)) || !global_) return Ok();
    start = CompiledRegex::NextStart(start, kept->groups);
  }
  return regex.Scan(text, start, global_, budget, on_match);
}

Outcome<bool> RegexService::Test(std::u16string_view text) {
  LV_TRY(Prepare(text));
  CompiledRegex::Budget budget;
  LV_ASSIGN(bool found, regex_->KeepFirstMatch(text, budget));
  first_match_ticket_ = regex_->first_match_ticket();
  return found;
}

Outcome<std::vector<RegexMatch>> RegexService::Execute(std::u16string_view text) {
  LV_TRY(Prepare(text));
  std::vector<RegexMatch> matches;
  matches.reserve(8);
  LV_TRY(Scan(text, [&](std::span<const std::size_t> groups) {
    matches.push_back(MatchOf(groups));
    return true;
  }));
  return matches;
}

Status RegexService::ForEachMatch(std::u16string_view text, const std::function<bool(const RegexMatch&)>& on_match) {
  LV_TRY(Prepare(text));
  return Scan(text, [&](std::span<const std::size_t> groups) { return on_match(MatchOf(groups)); });
}

Outcome<std::u16string> RegexService::Replace(std::u16string_view text, std::u16string_view replacement) {
  LV_TRY(Prepare(text));
  const ReplacementTemplate expansion(replacement, *regex_);
  ReplacedText changed(text, expansion);
  LV_TRY(Scan(text, [&](std::span<const std::size_t> groups) { return changed.Add(groups); }));
  return changed.Finish();
}

}  // namespace lorvane::platform

#include "search/criteria_pattern.h"

namespace lorvane {

namespace {

void AppendTranslated(std::u16string& out, std::u16string_view criterion) {
  for (std::size_t i = 0; i < criterion.size(); ++i) {
    const char16_t c = criterion[i];
    // The character before c in the text being rewritten is always the user's own: what
    // the rewriting inserts before a character ends with that character, and what it puts
    // in place of "*" or "?" never ends with "\".
    const bool after_backslash = i > 0 && criterion[i - 1] == u'\\';
    switch (c) {
      case u'.':
      case u'$':
      case u'+':
        out.push_back(u'\\');
        out.push_back(c);
        break;
      case u'*':
        if (after_backslash) out.push_back(c);
        else out.append(u".*?");
        break;
      case u'?':
        if (after_backslash) out.push_back(c);
        else out.push_back(u'.');
        break;
      default: out.push_back(c);
    }
  }
}

}  // namespace

std::u16string TranslateCriterion(std::u16string_view criterion) {
  std::u16string out;
  AppendTranslated(out, criterion);
  return out;
}

std::u16string BuildSearchPattern(std::u16string_view find_text, std::u16string_view find_before_text,
                                  std::u16string_view find_not_before_text) {
  std::u16string pattern;  // short patterns stay in the string's own buffer
  BuildSearchPattern(find_text, find_before_text, find_not_before_text, pattern);
  return pattern;
}

void BuildSearchPattern(std::u16string_view find_text, std::u16string_view find_before_text,
                        std::u16string_view find_not_before_text, std::u16string& pattern) {
  pattern.clear();
  AppendTranslated(pattern, find_text);
  if (!find_before_text.empty()) {
    pattern.append(u"(?=");
    AppendTranslated(pattern, find_before_text);
    pattern.push_back(u')');
  }
  if (!find_not_before_text.empty()) {
    pattern.append(u"(?!");
    AppendTranslated(pattern, find_not_before_text);
    pattern.push_back(u')');
  }
}

}  // namespace lorvane

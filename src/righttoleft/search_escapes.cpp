#include "righttoleft/search_escapes.h"

namespace lorvane {

std::u16string KeepEscapesThroughReversal(std::u16string_view find_text) {
  std::u16string rewritten;
  KeepEscapesThroughReversalInto(find_text, rewritten);
  return rewritten;
}

void KeepEscapesThroughReversalInto(std::u16string_view find_text, std::u16string& rewritten) {
  // Most find texts have no "~" and come out as they are.
  if (find_text.find(u'~') == std::u16string_view::npos) {
    rewritten.assign(find_text);
    return;
  }
  rewritten.clear();
  rewritten.reserve(find_text.size() + 1);
  for (std::size_t i = 0; i < find_text.size(); ++i) {
    if (find_text[i] != u'~') {
      rewritten.push_back(find_text[i]);
    } else if (i + 1 < find_text.size()) {
      rewritten.push_back(find_text[++i]);
      rewritten.push_back(u'~');
    } else {
      rewritten += u"~~";
    }
  }
}

}  // namespace lorvane

// Formulas whose pattern matches one unit of a set (found by a table of units, see
// platform/unit_class_pattern.h) against the same formulas with a pattern that PCRE2
// searches: the pattern inside a group. Over rows as `lorvane apply` runs them (the
// prepared bodies) and by the general way of a single call, which must all agree.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_parser.h"
#include "hosting/instance.h"
#include "same_outcome.h"

namespace lorvane {
namespace {

WorksheetValue T(std::u16string_view text) { return TextValue(text); }

// Letters of both cases, digits, spaces, line breaks, paired and lone surrogates, letters
// that fold to others (KELVIN SIGN, LONG S, final sigma), empty texts and a number.
const std::vector<WorksheetValue>& Rows() {
  static const std::vector<WorksheetValue> rows = {
      T(u"Anna Smith 12"),          T(u"Olof J\u00f6nsson"),   T(u""),
      T(u"line one\r\nline two\n"), T(u"\U0001D11E clef \xD834 lone \xDD1E"), T(u"\u212a\u017f \u03a3\u03c3\u03c2"),
      T(u"\u00c9T\u00c9 \u00e9t\u00e9 \u00c5sa \u00e5sa \u212b"), T(u"\t\v\f\u0085\u2028 x"), WorksheetValue::Number(1234.5),
      T(u"aeiouAEIOU"),             T(u"Li Wei 99"),           T(u"?*~"),
  };
  return rows;
}

// Each formula with PATTERN where the pattern goes; `fast` puts the pattern there,
// `general` the same pattern that PCRE2 searches.
struct Case {
  std::u16string fast, general;
};

std::u16string WithPattern(std::u16string_view formula, std::u16string_view pattern) {
  std::u16string text(formula);
  const std::size_t at = text.find(u"PATTERN");
  return text.replace(at, 7, pattern);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // lvREGEX takes the pattern as written: the general one is inside a non-capturing group.
  const std::u16string regex_patterns[] = {u"[aeiou]", u".",      u"\\d",     u"[^a-z]", u"\\s",
                                           u"\\w",      u"\u00e5", u"\u03c3", u"\\W"};
  std::vector<std::u16string> regex_forms = {u"lvREGEX([a], \"PATTERN\", , \"#\", -1)",
                                             u"lvREGEX([a], \"PATTERN\", FALSE, \"\", -1)",
                                             u"lvREGEX([a], \"PATTERN\", , \"<$&>\", 0)",
                                             u"lvREGEX([a], \"PATTERN\", FALSE, , -1, \"none\")"};
  for (int type = 1; type <= 7; ++type)
    regex_forms.push_back(u"lvREGEX([a], \"PATTERN\", FALSE, , " + std::u16string(1, u'0' + type) + u")");
  for (const std::u16string& pattern : regex_patterns)
    for (const std::u16string& form : regex_forms)
      cases.push_back({WithPattern(form, pattern), WithPattern(form, u"(?:" + pattern + u")")});
  // The criteria functions build the pattern from the criterion ("?" becomes "."); the
  // general one is inside a group, which the criterion writes as it stands.
  const std::u16string criteria[] = {u"?", u"\\d", u"\u00e5", u"[aeiou]"};
  std::vector<std::u16string> criteria_forms = {
      u"lvREPLACE([a], \"PATTERN\", \"#\", , -1)",  u"lvREPLACE([a], \"PATTERN\", \"\", FALSE, TRUE)",
      u"lvCOUNTINCELL([a], \"PATTERN\")",           u"lvCOUNTINCELL([a], \"PATTERN\", FALSE)",
      u"lvGETWORD([a], 2, \"PATTERN\")",            u"lvGETWORD([a], 1, \"PATTERN\", FALSE, TRUE)",
  };
  for (int type = 1; type <= 21; ++type) {
    const std::string digits = std::to_string(type);
    criteria_forms.push_back(u"lvSEARCH([a], \"PATTERN\", FALSE, " + std::u16string(digits.begin(), digits.end()) +
                             u")");
  }
  for (const std::u16string& criterion : criteria)
    for (const std::u16string& form : criteria_forms)
      cases.push_back({WithPattern(form, criterion), WithPattern(form, u"(" + criterion + u")")});
  return cases;
}

FormulaNode Parsed(std::u16string_view text) {
  auto parsed = ParseFormula(text, FormulaOptions{.references = true});
  EXPECT_TRUE(std::holds_alternative<FormulaNode>(parsed)) << Utf16ToUtf8(text);
  return std::get<FormulaNode>(std::move(parsed));
}

TEST(UnitTableFormulas, GiveWhatPcre2sSearchGivesOverRowsAndAlone) {
  std::unique_ptr<clsLorvane> prepared_instance = std::move(CreateInstance().value());
  std::unique_ptr<clsLorvane> plain_instance = std::move(CreateInstance().value());
  plain_instance->UsePreparedCalls(false);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Utf16ToUtf8(c.fast));
    const FormulaNode fast = Parsed(c.fast), general = Parsed(c.general);
    RepeatedEvaluation over_rows(fast), single(fast, /*prepared=*/false), reference(general, /*prepared=*/false);
    for (std::size_t r = 0; r < Rows().size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      const auto resolve = [&](const FormulaNode&) -> Outcome<WorksheetValue> { return Rows()[r]; };
      const Outcome<WorksheetValue> expected = reference.Evaluate(*plain_instance, resolve);
      ExpectSameOutcome(over_rows.Evaluate(*prepared_instance, resolve), expected);
      ExpectSameOutcome(single.Evaluate(*plain_instance, resolve), expected);
    }
  }
}

}  // namespace
}  // namespace lorvane

// lvREGEX, lvST and lvCONCATULA: their entries in the method table.
#include "component/method_table.h"
#include "formula/formula_functions.h"

namespace lorvane {

namespace {

constexpr ParamSpec kRegexParams[] = {
    {.name = "string_to_search",
     .kind = ParamKind::kText,
     .description = "The text to search; a number is searched in its number text."},
    {.name = "regex",
     .kind = ParamKind::kText,
     .description = "The regular expression, in JavaScript syntax, used as written."},
    {.name = "case_sensitive",
     .kind = ParamKind::kBoolean,
     .optional = true,
     .description = "FALSE ignores letter case.",
     .default_value = DefaultValue::Boolean(true)},
    {.name = "replace_text",
     .kind = ParamKind::kText,
     .optional = true,
     .description = "The replacement, with the tokens $1 to $99, $&, $`, $' and $$; given, the function replaces "
                    "(\"\" deletes the match when return_type is omitted, 0 or TRUE).",
     .default_text = "none: search"},
    {.name = "return_type",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "Searching: 1 position, 2 length, 3 text of the first match, 4 number of matches, 5, 6, 7 lists of "
                    "all positions, lengths, texts. Replacing: TRUE, 4, 5, 6 or 7 replace every match.",
     .default_text = "1 when searching, 0 (the first match) when replacing"},
    {.name = "not_found_return",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "The result when nothing matches or the pattern cannot be used.",
     .default_value = DefaultValue::Text(u"#VALUE!")},
};
constexpr ParamSpec kOrdinalParams[] = {
    {.name = "num", .kind = ParamKind::kAny, .description = "The number, or any text that ends in a digit."},
    {.name = "exclude_num",
     .kind = ParamKind::kBoolean,
     .optional = true,
     .description = "TRUE returns the indicator alone.",
     .default_value = DefaultValue::Boolean(false)},
    {.name = "upper_case",
     .kind = ParamKind::kBoolean,
     .optional = true,
     .description = "TRUE returns the result in capitals.",
     .default_value = DefaultValue::Boolean(false)},
};
constexpr ParamSpec kConcatulaParams[] = {
    {.name = "text_formula",
     .kind = ParamKind::kText,
     .description = "A formula of one operator between two numbers, held as text, such as \"=2+3\" or \"5>=3\"."},
};

}  // namespace

extern const MethodSpec kRegexMethod = {
    .name = "lvREGEX", .params = kRegexParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = 5,
    .summary = "Regular-expression search and replace.",
    .registration_row = 0, .registered_description = "",
    .help =
        "Searches a text with a regular expression and returns the position, length or text of the first "
        "match, the number of matches, a list of the positions, lengths or texts of all matches, or the text "
        "with the first or every match replaced.\n"
        "\n"
        "The pattern is used as written, in JavaScript syntax: . (any character except a line feed), "
        "classes such as [a-z] and [^0-9], \\d \\w \\s and their capitals, groups ( ) and (?: ), "
        "alternation |, the quantifiers * + ? {n} {n,} {n,m} and their lazy forms *? +? ?? {n,m}?, "
        "the anchors ^ $ \\b \\B, the lookaheads (?= ) and (?! ), and a backslash before a character to "
        "take it literally. \\d, \\w and \\b know the digits and letters of every script, and FALSE as "
        "case_sensitive folds letters beyond A to Z too (é matches É).\n"
        "\n"
        "Searching (replace_text omitted), return_type chooses the result:\n"
        "  1 (default)  the position of the first match, counted from 1\n"
        "  2  the length of the first match\n"
        "  3  the text of the first match\n"
        "  4  the number of matches\n"
        "  5  the positions of all matches\n"
        "  6  the lengths of all matches\n"
        "  7  the texts of all matches\n"
        "  -1 (TRUE), 0 and any other value: as 1\n"
        "Return types 5, 6 and 7 give a one-dimensional array counted from 1, one element per match, in "
        "order of position (even for a single match). Matches never overlap.\n"
        "\n"
        "Replacing (replace_text given), the result is the text with the first match replaced, or every "
        "match when return_type is -1 (TRUE), 4, 5, 6 or 7; return_type defaults to 0, the first match "
        "only. An empty replace_text (\"\" or an empty cell) deletes the match when return_type is "
        "omitted, 0 or -1 (TRUE); with any other return_type the function searches instead and gives "
        "that search result. LibreOffice Calc hands TRUE to add-ins as the number 1, a search for the "
        "first position: write -1 there to replace every match.\n"
        "\n"
        "Tokens in replace_text:\n"
        "  $1 to $99  the text of that group of the pattern (empty when the group took no part in the "
        "match; written as is when the pattern has no such group)\n"
        "  $&  the whole match\n"
        "  $`  the text before the match\n"
        "  $'  the text after the match\n"
        "  $$  one $\n"
        "  $<name>  the text of the group named name, as in (?<name>...), when the pattern names groups\n"
        "\n"
        "case_sensitive FALSE ignores letter case. Positions and lengths count UTF-16 code units, so a "
        "character beyond the Basic Multilingual Plane counts as two. A number is searched in its number "
        "text, with the decimal separator of the user's locale.\n"
        "\n"
        "When nothing matches, the result is not_found_return (by default the text \"#VALUE!\"), also when "
        "replacing: not the unchanged text. Any failure gives not_found_return as well: a pattern that "
        "cannot be used, such as (, an error value, array or range of several cells where a text is "
        "expected, a case_sensitive that is not a boolean, a return_type that is not a number. A pattern "
        "that would take too long, such as the nested repetition ^(a+)+$ on a long text that almost "
        "matches, stops at the match limit of the expression engine and gives not_found_return.\n"
        "\n"
        "Omitted case_sensitive, return_type and not_found_return are written back into the arguments "
        "with their defaults: TRUE, the return_type chosen above, and \"#VALUE!\".\n"
        "\n"
        "Examples, with A1 holding abbcb:\n"
        "  =lvREGEX(A1, \"b+\") gives 2\n"
        "  =lvREGEX(A1, \"b+\", , , 2) gives 2\n"
        "  =lvREGEX(A1, \"b+\", , , 3) gives bb\n"
        "  =lvREGEX(A1, \"b+\", , , 4) gives 2\n"
        "  =lvREGEX(A1, \"b+\", , , 5) gives the array {2, 5}\n"
        "  =lvREGEX(A1, \"b+\", , , 7) gives the array {\"bb\", \"b\"}\n"
        "  =lvREGEX(A1, \"b+\", , \"X\") gives aXcb\n"
        "  =lvREGEX(A1, \"b+\", , \"X\", TRUE) gives aXcX\n"
        "  =lvREGEX(A1, \"b+\", , \"\") gives acb\n"
        "  =lvREGEX(A1, \"b+\", , \"\", 3) gives bb\n"
        "  =lvREGEX(A1, \"b+\", , \"[$&]\", TRUE) gives a[bb]c[b]\n"
        "  =lvREGEX(A1, \"B+\") gives #VALUE!, and =lvREGEX(A1, \"B+\", FALSE) gives 2\n"
        "  =lvREGEX(A1, \"z\", , , , 0) gives 0\n"
        "  =lvREGEX(\"2026-12-22\", \"(\\d+)-(\\d+)-(\\d+)\", , \"$3.$2.$1\") gives 22.12.2026",
    .body = formula::RegexFunction,
    .prepare_column = formula::PrepareRegexColumn, .call_cell = ColumnPlace{}};

extern const MethodSpec kOrdinalMethod = {
    .name = "lvST", .params = kOrdinalParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "The English ordinal indicator of a number.",
    .registration_row = 19, .registered_description = "Returns the English ordinal indicator of a cardinal number.",
    .help =
        "Returns the English ordinal indicator of a number (st, nd, rd or th), appended to the number or "
        "alone, in lower or upper case.\n"
        "\n"
        "The text of the value decides, not its numeric value. Its last character must be a digit 0 to 9: "
        "1 gives st, 2 nd, 3 rd, any other digit th. When the character before the last digit is 1, the "
        "indicator is th (11th, 12th, 13th, and also 111th, 212th, 1013th). So any text that ends in a "
        "digit is accepted, such as Chapter 3; a sign, decimal separator or letter before the last digit "
        "is not a 1, so 1.1 gives 1.1st. Numbers are read in their number text, with the decimal separator "
        "of the user's locale.\n"
        "\n"
        "exclude_num TRUE returns the indicator alone; upper_case TRUE returns the result in capitals, the "
        "number's text included. Omitted, both are written back as FALSE.\n"
        "\n"
        "The result is the text \"#VALUE!\" for a value whose text does not end in a digit (a word, an "
        "empty text or cell, TRUE, FALSE), an array or range of several cells, and an exclude_num or "
        "upper_case that is not a boolean. An error value counts as the text Error followed by its number "
        "(#N/A is Error 2042, which gives Error 2042nd).\n"
        "\n"
        "Examples:\n"
        "  =lvST(1) gives 1st, =lvST(2) 2nd, =lvST(3) 3rd, =lvST(4) 4th, =lvST(0) 0th\n"
        "  =lvST(11) gives 11th, =lvST(21) 21st, =lvST(101) 101st, =lvST(111) 111th\n"
        "  =lvST(-1) gives -1st, =lvST(-11) -11th, =lvST(2.5) 2.5th\n"
        "  =lvST(22, TRUE) gives nd, =lvST(22, , TRUE) gives 22ND, =lvST(22, TRUE, TRUE) gives ND\n"
        "  =lvST(\"Chapter 3\") gives Chapter 3rd, =lvST(\"abc\") gives #VALUE!",
    .body = formula::OrdinalIndicator,
    .prepare_column = formula::PrepareOrdinalColumn};

extern const MethodSpec kConcatulaMethod = {
    .name = "lvCONCATULA", .params = kConcatulaParams, .result = ResultKind::kValue,
    .failure = FailureResult::kValueText,
    .summary = "Evaluates a one-operator formula held as text.",
    .registration_row = 20,
    .registered_description = "Evaluates a concatenated formula, or any other all-text formula in which the "
                              "operator is text.",
    .help =
        "Evaluates a formula held as text that has one operator between two numbers, such as a text built "
        "up in a cell from pieces, and returns the arithmetic result as a number or the comparison result "
        "as TRUE or FALSE.\n"
        "\n"
        "One leading = is dropped. The text is split once, at the leftmost operator, and each side must "
        "read as one number (spaces around it are allowed; the decimal separator is the user's locale's). "
        "There is no precedence and no second operator: 2+3*4 gives #VALUE!, since 3*4 is not a number. A "
        "sign belongs to a number only on the right side: 5+-3 gives 2, but -5+3 gives #VALUE!, since the - "
        "at the start is taken as the operator and leaves the left side empty.\n"
        "\n"
        "Operators:\n"
        "  + - * /  sum, difference, product, quotient\n"
        "  ^  power\n"
        "  =  equal; <> and ><  not equal\n"
        "  >  greater; >= and =>  greater or equal\n"
        "  <  less; <= and =<  less or equal\n"
        "Where two operators start at the same place, the two-character one wins: 5>=3 compares 5 >= 3.\n"
        "\n"
        "Arithmetic is in double precision. A division by zero is not an error: 5/0 gives positive "
        "infinity and 0/0 gives NaN (not a number). A power whose result lies beyond the range of a double "
        "gives an infinity (10^400 gives positive infinity), and so does zero to a negative power (0^-1); "
        "a power without a real result, a negative number to a non-whole power, gives #VALUE!.\n"
        "\n"
        "The result is the text \"#VALUE!\" for a text with no operator, a side that is not a number (the "
        "empty side included), and a value that is not a text or number (an error value, an array).\n"
        "\n"
        "Examples:\n"
        "  =lvCONCATULA(\"2+3\") gives 5, and so does =lvCONCATULA(\"=2+3\")\n"
        "  =lvCONCATULA(\"7-10\") gives -3, \"6/4\" 1.5, \"2^10\" 1024, \"2^-1\" 0.5\n"
        "  =lvCONCATULA(\"5>=3\") gives TRUE, \"3<>5\" TRUE, \"5=<3\" FALSE, \"5=5\" TRUE\n"
        "  =lvCONCATULA(\"5+-3\") gives 2, \"5--3\" 8, \"2+3*4\" #VALUE!, \"==5\" #VALUE!\n"
        "  =lvCONCATULA(A1 & \"*\" & B1) with A1 holding 6 and B1 holding 7 gives 42",
    .body = formula::TextFormula,
    .prepare_column = formula::PrepareTextFormulaColumn, .call_cell = ColumnPlace{}};

}  // namespace lorvane

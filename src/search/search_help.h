// The reference texts of the criteria search functions, as the help file shows them.
#pragma once

#include <string_view>

namespace lorvane::search_help {

// What the criteria functions share: the criteria language, the context texts and the
// search from the right, in pieces, so that each function's text names only its own
// parameters. `criteria` names the function's criteria parameters.
#define LV_CRITERIA_PATTERN_HELP(criteria)                                                                 \
  "Criteria: " criteria " a regular expression in which five characters are redefined: * stands for any " \
  "characters, as few as possible; ? for any one character; . $ and + stand for themselves. \\* and \\? " \
  "are a literal * and ?. Everything else keeps its regular-expression meaning: groups and alternation "  \
  "(a|b), character classes [0-9], repetition in braces {1,} or {2,3}, ^ and backslash sequences such as " \
  "\\d. So * ? and + never repeat; braces do. "

#define LV_CRITERIA_CONTEXT_HELP                                                                           \
  "find_before_text is text that must follow the found text directly, find_not_before_text text that "    \
  "must not; neither is part of what is found. "

#define LV_CRITERIA_FROM_RIGHT_HELP(before_text)                                                           \
  "search_from_right TRUE searches the reversed text: the first occurrence is the rightmost one, and the " \
  "criteria describe the text as it reads from right to left, so a criterion of several characters is "   \
  "written in reverse order ('cba' finds the 'abc' of the text)" before_text ", and ^ anchors at the end " \
  "of the text. Texts in the result read as in the given text.\n\n"

// lvSEARCH and lvREPLACE: every criterion and both context texts.
#define LV_CRITERIA_LANGUAGE_HELP                                                                          \
  LV_CRITERIA_PATTERN_HELP("find_text, find_before_text and find_not_before_text are each")               \
  "A pattern that cannot be used (an unbalanced bracket such as '(ab') gives not_found_return.\n\n"      \
  LV_CRITERIA_CONTEXT_HELP "case_sensitive FALSE ignores letter case.\n\n"                               \
  LV_CRITERIA_FROM_RIGHT_HELP(", find_before_text names the text that stands directly before the found text")

inline constexpr std::string_view kSearch =
    "Finds text by criteria and returns, by return_type, a position, a piece of the text, a length, a count, "
    "a list, or TRUE. Nothing found gives not_found_return (\"#VALUE!\" unless given; FALSE for return type "
    "21).\n\n" LV_CRITERIA_LANGUAGE_HELP
    "Return types. An occurrence's region starts return_position_offset characters after the occurrence's "
    "start and is return_length_offset characters longer than the occurrence (with both offsets 0, the "
    "region is the occurrence). Positions count from 1. Single results read the first occurrence:\n"
    "  1   the position of the region\n"
    "  2   the position of the region counted from the other end (with search_from_right: from the left)\n"
    "  3   the region\n"
    "  4   the length of the region (0 when negative)\n"
    "  5   the text before the region\n"
    "  6   the text after the region\n"
    "  7   the text before the region and the region\n"
    "  8   the region and the text after it\n"
    "  9   the number of occurrences\n"
    "  10  the number of non-empty pieces of list 18\n"
    "  15  the sum of the region lengths that are positive\n"
    "  21  TRUE\n"
    "Lists, one element per occurrence, as a column and a row (an m by m array with element k in row k of "
    "column 1 and in column k of row 1, every other cell empty):\n"
    "  11  the positions (as text)\n"
    "  12  the positions counted from the other end (as text)\n"
    "  13  the regions\n"
    "  14  the region lengths (as text, \"0\" when negative)\n"
    "  16  the text before each region: the text between the occurrence and the one before it\n"
    "  17  the text after each region: the text between the occurrence and the next one\n"
    "  18  the pieces of the text between the occurrences, one more than there are occurrences\n"
    "  19  16 and 13 joined\n"
    "  20  13 and 17 joined\n"
    "  99  the regular-expression pattern built from the criteria (nothing is searched)\n"
    "Any other return_type gives not_found_return. A piece that would start before the text or have a "
    "negative length is empty. The gaps of lists 16 to 18 keep their own length: return_length_offset "
    "changes the regions and the text after the last one.\n\n"
    "Omitted arguments take their defaults, which stay in the arguments after the call: case_sensitive "
    "TRUE, return_type 1, no context texts, offsets 0, search_from_right FALSE.\n\n"
    "Examples, on 'one two three' with find_text ' ':\n"
    "  =lvSEARCH(\"one two three\", \" \") gives 4\n"
    "  return_type 2 gives 10; 3 gives ' '; 5 gives one; 6 gives two three; 9 gives 2; 10 gives 3\n"
    "  return_type 18 gives one, two, three; 11 gives 4, 8\n"
    "  with search_from_right TRUE: return_type 1 gives 6, 5 gives three, 18 gives three, two, one\n"
    "  =lvSEARCH(\"one two three\", \" \", , 1, \"three\") gives 8: only the space before three counts\n"
    "  =lvSEARCH(\"one two three\", \"two\", , 3, , , -1, 2) gives ' two '\n"
    "  =lvSEARCH(\"abcbc\", \"a*c\", , 3) gives abc; =lvSEARCH(\"a.b\", \".\", , 99) gives \\.\n";

inline constexpr std::string_view kReplace =
    "Replaces the first occurrence of the criteria, or every occurrence when replace_all is TRUE, and returns "
    "the changed text. A text without an occurrence gives not_found_return (\"#VALUE!\" unless given), not "
    "the unchanged text.\n\n" LV_CRITERIA_LANGUAGE_HELP
    "replace_all: TRUE (or a number that rounds to -1) replaces every occurrence; omitted, FALSE and every "
    "other number replace the first one only (with search_from_right, the rightmost one). LibreOffice Calc "
    "hands TRUE to add-ins as the number 1, which replaces the first occurrence only: write -1 there to "
    "replace every one. 99 returns the "
    "pattern instead of replacing. replace_text may refer to the match: $& is the found text, $1 to $99 its "
    "groups, $` the text before it, $' the text after it, $$ a single $. An empty cell as replace_text "
    "deletes the occurrences. With search_from_right the replacement is put into the reversed text, so a "
    "replacement of several characters reads in reverse order in the result.\n\n"
    "Examples:\n"
    "  =lvREPLACE(\"a-b-c\", \"-\", \"+\") gives a+b-c\n"
    "  =lvREPLACE(\"a-b-c\", \"-\", \"+\", , TRUE) gives a+b+c\n"
    "  =lvREPLACE(\"a-b-c\", \"-\", \"+\", , , , , TRUE) gives a-b+c\n"
    "  =lvREPLACE(\"a1b22\", \"[0-9]{1,}\", \"#\", , TRUE) gives a#b#\n"
    "  =lvREPLACE(\"abc\", \"x\", \"y\") gives #VALUE!\n";

inline constexpr std::string_view kCountInCell =
    "Counts the occurrences of the criteria in a cell or a text. Occurrences do not overlap. A number is "
    "counted in its number text. The result is 0 when nothing is found and when the criteria or the cell "
    "cannot be used (a pattern the search rejects, a range of several cells).\n\n"
    LV_CRITERIA_PATTERN_HELP("find_text is") "case_sensitive FALSE ignores letter case.\n\n"
    "Examples:\n"
    "  =lvCOUNTINCELL(\"a-b-c\", \"-\") gives 2\n"
    "  =lvCOUNTINCELL(\"aaa\", \"aa\") gives 1\n"
    "  =lvCOUNTINCELL(\"Abc abc\", \"a\") gives 1; with case_sensitive FALSE, 2\n"
    "  =lvCOUNTINCELL(\"a1b22\", \"[0-9]{1,}\") gives 2\n";

inline constexpr std::string_view kGetWord =
    "Returns the nth word of a text. Words are the pieces of the text between occurrences of word_separator "
    "that are not empty, so separators at the start or the end of the text, or next to each other, make no "
    "empty words. The default separator, ( {1,}|\\t{1,}), is a run of spaces or a run of tabs. With "
    "search_from_right TRUE the words are counted from the end of the text; each word reads as in the text. "
    "nth_word is rounded to a whole number (halves to even). A text without any separator has no words; "
    "there and for a word number beyond the words or below 1 the result is not_found_return (\"#VALUE!\" "
    "unless given).\n\n"
    LV_CRITERIA_PATTERN_HELP("word_separator is")
    "A separator that cannot be used (an unbalanced bracket such as '(ab') gives not_found_return. "
    "case_sensitive FALSE ignores the letter case of the separator.\n\n" LV_CRITERIA_FROM_RIGHT_HELP("")
    "Examples:\n"
    "  =lvGETWORD(\"one two three\", 2) gives two\n"
    "  =lvGETWORD(\"one two three\", 1, , , TRUE) gives three\n"
    "  =lvGETWORD(\"a,b,c\", 2, \",\") gives b\n"
    "  =lvGETWORD(\" one  two \", 2) gives two\n"
    "  =lvGETWORD(\"a, b, c\", 1, \" ,\", , TRUE) gives c (a separator of several characters is written in "
    "reverse order when searching from the right)\n"
    "  =lvGETWORD(\"hello\", 1) gives #VALUE!\n";

#undef LV_CRITERIA_LANGUAGE_HELP
#undef LV_CRITERIA_FROM_RIGHT_HELP
#undef LV_CRITERIA_CONTEXT_HELP
#undef LV_CRITERIA_PATTERN_HELP

}  // namespace lorvane::search_help

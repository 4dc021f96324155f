#!/usr/bin/env bash
# The help as people read it: every subcommand's --help free of the option parser's own
# notation and no wider than a terminal, ranges and defaults in words; `lorvane help NAME`
# and `lorvane functions NAME` with one function's reference.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"

for sub in "" call eval functions help about apply match; do
  text=$("$lorvane" $sub --help)
  label=${sub:-lorvane}
  expect "$label --help: exit 0" 0 "$("$lorvane" $sub --help >/dev/null; echo $?)"
  expect "$label --help: none of the parser's notation" "" \
    "$(grep -oE '\{(true|false)\}|(-[-a-z]+|^  [A-Za-z]+) (UINT|TEXT|FLOAT|INT)\b|REQUIRED|in \[[0-9]' <<<"$text" |
      sort -u | paste -sd' ')"
  expect "$label --help: no line wider than 79 columns" "" "$(awk 'length > 79' <<<"$text")"
done
expect "the usage names the program and the subcommand" "Usage: lorvane match [OPTIONS] LEFT RIGHT" \
  "$("$lorvane" match --help | grep '^Usage')"
# Ranges and defaults in words, each option on its own line with its value's name.
for case in "apply|  -j, --jobs N |1 to 256 (default: one for each core" \
  "match|  --top K |K from 1 to 1,000,000" "match|  --min-score SCORE |from 0 to 1 (default 0.666666666666666" \
  "match|  --no-header |The first row is data" "apply|  -f, --formula NAME=FORMULA |Required, at least once" \
  "apply|  -o, --output FILE |a device or FIFO"; do
  IFS='|' read -r sub option words <<<"$case"
  text=$("$lorvane" "$sub" --help | tr -s ' \n' ' ')
  expect "$sub --help: '$option' says '$words'" yes \
    "$(grep -qF -- "$(tr -s ' ' <<<"$option")" <<<"$text" && grep -qF -- "$words" <<<"$text" && echo yes || echo no)"
done

# One function's reference in the terminal.
reference=$("$lorvane" help lvgetword)
expect "help NAME: the signature first, any letter case" \
  "lvGETWORD(string_to_search, nth_word, [word_separator], [case_sensitive]," "$(head -n 1 <<<"$reference")"
expect "help NAME: parameters with defaults, and the examples" "yes yes" \
  "$(grep -qF '  case_sensitive (optional; when omitted: TRUE)' <<<"$reference" && echo yes) $(grep -qF \
    '  =lvGETWORD("one two three", 2) gives two' <<<"$reference" && echo yes)"
expect "functions NAME gives the same" "$reference" "$("$lorvane" functions LVGETWORD)"
expect "help NAME: no line wider than 79 columns" "" "$(awk 'length > 79' <<<"$reference")"
expect "help SUBCOMMAND is its --help" "$("$lorvane" apply --help)" "$("$lorvane" help apply)"
expect "help alone lists the subcommands" "$("$lorvane" --help)" "$("$lorvane" help)"
expect "an unknown name: exit 2 and the closest names" \
  "lorvane help: no function or subcommand named lvGETWROD; did you mean lvGETWORD? (\`lorvane functions\` lists them all)
2" "$("$lorvane" help lvGETWROD 2>&1 >/dev/null; echo $?)"
for case in "nosuch|unknown subcommand \"nosuch\"; the subcommands are call, eval, functions, help, about, apply, match; \`lorvane --help\` explains them" \
  "lvgetword|unknown subcommand \"lvgetword\"; the subcommands are call, eval, functions, help, about, apply, match (\`lorvane help lvGETWORD\` explains the function); \`lorvane --help\` explains them"; do
  expect "an unknown subcommand: what the subcommands are, exit 2" "lorvane: ${case#*|}
2" "$("$lorvane" "${case%%|*}" 2>&1; echo $?)"
done
expect "no subcommand: exit 2" 2 "$("$lorvane" >/dev/null 2>&1; echo $?)"
finish

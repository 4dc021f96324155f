#!/usr/bin/env bash
# `lorvane apply`: formulas over the rows of a file, the output's form, the order of rows
# under many workers, and the errors, which leave an --output file as it was.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"
samples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../samples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
apply() { "$lorvane" apply --no-progress "$@"; }

expect "the sample: last word, digits replaced, spaces counted" \
  "$(cat <<'OUT'
name,city,phone,surname,digits
Anna Maria Smith,London,+44 20 7946 0958,Smith,+# # # #
"Jones, Peter",New York,212-555-0187,Peter,#-#-#
José Álvarez García,Sevilla,954 21 43 00,García,# # # #
"Li ""Lily"" Wei",Shanghai,021 6321 8800,Wei,# # #
Ola Nordmann,Oslo,22 33 44 55,Nordmann,# # # #
OUT
)" "$(apply "$samples/people.csv" -f 'surname=lvGETWORD([name], 1, , , TRUE)' \
  -f 'digits=lvREPLACE(C, "[0-9]{1,}", "#", , -1)')"

printf 'id,text\r\n1,"two\nlines"\r\n2,\r\n3,"a ""b"""' >"$work/round.csv"
expect "round trip: quotes, a line break, an empty field, no final line end; CR LF kept" \
  "$(printf 'id,text,same\r\n1,"two\nlines","two\nlines"\r\n2,,\r\n3,"a ""b""","a ""b"""\r\n')" \
  "$(apply "$work/round.csv" -f 'same=[text]')"

printf 'code\tvalue\n007\t1.50\n' >"$work/numbers.tsv"
expect "--tsv; a number cell is a Number" "$(printf 'code\tvalue\tc\tv\n007\t1.50\t7\t1.5')" \
  "$(apply --tsv "$work/numbers.tsv" -f 'c=A' -f 'v=[value]')"
expect "--text keeps the cells' text" "$(printf 'code\tvalue\tc\n007\t1.50\t007')" \
  "$(apply --tsv --text "$work/numbers.tsv" -f 'c=[code]')"

printf 'a b c,x\nd e,y\n' >"$work/plain.csv"
expect "--no-header: letters, no header row; --keep" "$(printf 'x,b\ny,e')" \
  "$(apply --no-header "$work/plain.csv" -f 'w=lvGETWORD(A, 2)' --keep B)"
expect "--drop; a result named like a column replaces it" "$(printf 'text\nb\ne')" \
  "$(printf 'text,other\na b c,x\nd e,y\n' | apply -f 'text=lvGETWORD([text], 2)' --drop other)"
expect "an Array result as a cell shows it" "$(printf 's\n"{4,8;8,}"')" \
  "$(printf 't\none two three\n' | apply -f 's=lvSEARCH([t], " ", , 11)' --keep '')"
expect "--join: an Array's list joined" "$(printf 's\n4|8')" \
  "$(printf 't\none two three\n' | apply -f 's=lvSEARCH([t], " ", , 11)' --keep '' --join '|')"
expect "empty input: empty output" "" "$(printf '' | apply -f 'w=lvTEST()')"

seq 1 30000 | sed 's/^/row /' | sed '1i text' >"$work/many.csv"
expect "rows in input order under --jobs 8" "$(seq 1 30000)" \
  "$(apply "$work/many.csv" --jobs 8 -f 'n=lvGETWORD([text], 2)' --keep '' | tail -n +2)"

# Errors: a message naming the line and column, a status, and --output left as it was.
echo 'good old output' >"$work/out.csv"
status_of() { "$@" >/dev/null 2>&1; echo $?; }
printf 'a,b\n1,2\n3,4"x\n' >"$work/bad_quote.csv"
expect "malformed row: exit 4" 4 "$(status_of apply "$work/bad_quote.csv" -f 'w=[a]' -o "$work/out.csv")"
expect "malformed row: the line and column" \
  "lorvane apply: $work/bad_quote.csv, line 3, column B (b): a quote inside a field that does not start with one (quote the whole field and write the quote twice); $work/out.csv is left as it was" \
  "$(apply "$work/bad_quote.csv" -f 'w=[a]' -o "$work/out.csv" 2>&1)"
printf 'a,b\n1,2\n3\n' >"$work/short_row.csv"
expect "a row with too few fields" "lorvane apply: $work/short_row.csv, line 3: 1 field where the header has 2; $work/out.csv is left as it was" \
  "$(apply "$work/short_row.csv" -f 'w=[a]' -o "$work/out.csv" 2>&1)"
{ echo text; seq 1 50000; echo '"never closed'; } >"$work/late_error.csv"
expect "an error after many rows: exit 4" 4 "$(status_of apply "$work/late_error.csv" -j 8 -f 'w=[text]' -o "$work/out.csv")"
expect "unknown column: exit 2" 2 "$(status_of apply "$work/plain.csv" -f 'w=lvGETWORD([nmae], 2)' -o "$work/out.csv")"
expect "unknown column: the formula and the place" \
  "$(printf '%s\n%s\n%s' "lorvane apply: --formula w: unknown column [nmae] (the columns: A a b c, B x) (at character 11)" \
    'lvGETWORD([nmae], 2)' '          ^')" \
  "$(apply "$work/plain.csv" -f 'w=lvGETWORD([nmae], 2)' 2>&1)"
printf 'x,x\na,b\n' >"$work/twice.csv"
expect "a name that two columns have: exit 2, for a reference and for --keep" "2 2" \
  "$(status_of apply "$work/twice.csv" -f 'w=[x]' -o "$work/out.csv") $(status_of apply "$work/twice.csv" -f 'w=B' --keep x)"
expect "a name that two columns have: the letters" \
  "lorvane apply: --formula w: the column name [x] is the header of more than one column (A, B); use its letter (at character 1)" \
  "$(apply "$work/twice.csv" -f 'w=[x]' 2>&1 | head -1)"
expect "unreadable formula: exit 2" 2 "$(status_of apply "$work/plain.csv" -f 'w=lvGETWORD(A 2)' -o "$work/out.csv")"
expect "no NAME=: exit 2" 2 "$(status_of apply "$work/plain.csv" -f 'lvTEST()')"
expect "missing input: exit 4" 4 "$(status_of apply "$work/no_such.csv" -f 'w=lvTEST()' -o "$work/out.csv")"
expect "--output untouched after every failure" "good old output" "$(cat "$work/out.csv" "$work/out.csv.broken" 2>/dev/null | head -c 15)"
# Stopped by Ctrl-C midway: the temporary file goes and the old output stays (or, should
# the run finish first, the complete one stands).
{ echo text; seq 1 2000000 | sed 's/^/row /'; } >"$work/long.csv"
echo 'old' >"$work/interrupted.csv"
apply "$work/long.csv" -j 1 -f 'w=lvGETWORD([text], 2)' -o "$work/interrupted.csv" &
sleep 0.3
kill -INT $! 2>/dev/null
wait $!
rm -f "$work/long.csv"
expect "Ctrl-C: the old output or the complete one" 1 \
  "$(lines=$(wc -l <"$work/interrupted.csv"); [ "$(cat "$work/interrupted.csv")" == old ] || [ "$lines" == 2000001 ]; echo $((!$?)))"
expect "no temporary file left behind" "out.csv" "$(cd "$work" && ls -A | grep -c '^\.' | sed 's/^0$/out.csv/')"

# A call that ends with a failure status: #VALUE! in its cell, the output complete, exit 1.
expect "a failed call: #VALUE! and exit 1" "$(printf 'w\n#VALUE!\n1')" \
  "$(printf 't\nx\n' | apply -f 'w=lvREVERSE({1,2})' --keep '' 2>/dev/null; echo $?)"

# Rows found and not found in one column, two cells of the row in each call: the trap's
# "#VALUE!" (a text whose field is made once for the column) between computed results.
printf 'a,b\nAnna Smith,Smith\nJo Li,Wei\nx,\nAnna Smith,Smith\n"a,b",","\n' >"$work/found.csv"
expect "found and not found rows, two cells of the row each" \
  "$(printf 's,r,f\n6,Anna ,1\n#VALUE!,#VALUE!,#VALUE!\n1,x,1\n6,Anna ,1\n2,ab,2')" \
  "$(apply "$work/found.csv" -f 's=lvSEARCH([a], [b], , 1)' -f 'r=lvREPLACE([a], [b], "")' -f 'f=lvFINDR([b], [a])' \
    --keep '')"

chmod 640 "$work/out.csv"
apply "$work/plain.csv" --no-header -f 'w=lvGETWORD(A, 1)' -o "$work/out.csv"
expect "--output: written, its mode kept" "$(printf 'a b c,x,a\nd e,y,d')|640" "$(cat "$work/out.csv")|$(stat -c %a "$work/out.csv")"
finish

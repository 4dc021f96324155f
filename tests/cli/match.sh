#!/usr/bin/env bash
# `lorvane match`: the sample pair, the options, the same rows as lvFUZZYVLOOKUP row by
# row, the order of rows under many workers, and the errors.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"
samples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../samples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
match() { "$lorvane" match --no-progress "$@"; }
status_of() { "$@" >/dev/null 2>&1; echo $?; }

expect "the sample pair, best row and its id" "$(cat <<'OUT'
order,customer,country,match_row,match_score,company,id
1001,Acme Corp,US,,,,
1002,ACME Corporation,UK,1,1,Acme Corporation,C1
1003,Globex Inc.,US,,,,
1004,Initech,US,4,1,Initech,C4
1005,"Umbrela Corp, Ltd",UK,5,0.666666666666667,Umbrella Corporation Ltd,C5
1006,Stark Industries,US,6,1,Stark Industries,C6
1007,Wayne Enterprises,UK,7,1,Wayne Enterprises,C7
OUT
)" "$(match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --right-columns id)"

expect "--block, --top, --min-score; a RIGHT name that LEFT has gets right_" "$(cat <<'OUT'
order,customer,country,match_rank,match_row,match_score,company,id,right_country
1002,ACME Corporation,UK,1,2,1,Acme Corporation,C2,UK
1004,Initech,US,1,4,1,Initech,C4,US
1004,Initech,US,2,8,0.625,Initrode,C8,US
1005,"Umbrela Corp, Ltd",UK,1,5,0.666666666666667,Umbrella Corporation Ltd,C5,UK
1006,Stark Industries,US,1,6,1,Stark Industries,C6,US
OUT
)" "$(match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --block country \
  --right-columns id,country --top 2 --min-score 0.6 --inner)"

expect "--tsv and --no-header: letters, no header row" "$(printf 'Initech\t1\t1\tInitech\nInitek\t1\t0.714285714285714\tInitech')" \
  "$(printf 'Initech\nInitek\n' | match --tsv --no-header - <(printf 'Initech\nGlobex\n') --on A)"

# The same rows as lvFUZZYVLOOKUP over RIGHT's keys as an array constant, row by row.
keys=$(tail -n +2 "$samples/companies.csv" | cut -d, -f2 | sed 's/.*/"&"/' | paste -sd';')
for min in 0.666666666666666 0.5 0; do
  expect "match_row is lvFUZZYVLOOKUP's row, min score $min" \
    "$("$lorvane" apply --no-progress --text "$samples/orders.csv" --keep '' \
        -f "row=lvFUZZYVLOOKUP([customer], {$keys}, 1, 1, $min, 2)" | tail -n +2 | sed 's/#N\/A//')" \
    "$(match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --min-score "$min" | tail -n +2 |
       sed -E 's/^([^"]*|[^"]*"[^"]*"[^"]*),([0-9]*),[^,]*,[^,]*$/\2/')"
done

# Generated names: every row compared gives the same output; many workers the same order.
awk 'BEGIN { srand(11); s = "aeiounrstlmkdp"
  for (i = 0; i < 3000; i++) { n = ""; for (j = 0; j < 6 + int(rand() * 8); j++) n = n substr(s, int(rand() * 14) + 1, 1)
    print n > "/dev/stderr"; if (i % 3 == 0) { k = int(rand() * length(n)) + 1; n = substr(n, 1, k - 1) "x" substr(n, k + 1) }
    print n } }' >"$work/left.txt" 2>"$work/right.txt"
(echo name; cat "$work/left.txt") >"$work/left.csv"
(echo name; cat "$work/right.txt") >"$work/right.csv"
indexed=$(match "$work/left.csv" "$work/right.csv" --on name --top 3 --min-score 0.5 --jobs 1)
expect "--score-every-row gives the same rows" "$indexed" \
  "$(match "$work/left.csv" "$work/right.csv" --on name --top 3 --min-score 0.5 --jobs 1 --score-every-row)"
expect "rows in LEFT's order under --jobs 8" "$indexed" \
  "$(match "$work/left.csv" "$work/right.csv" --on name --top 3 --min-score 0.5 --jobs 8)"

# An empty file has no columns: a column asked of it is unknown, as in a file whose header
# lacks it; an empty LEFT's RIGHT is still checked.
printf '' >"$work/empty.csv"
for files in "- $work/empty.csv --on name=company" "$work/empty.csv $samples/companies.csv --on company" \
             "$work/empty.csv $samples/companies.csv --on customer" "--no-header - $work/empty.csv --on A"; do
  # shellcheck disable=SC2086
  expect "an empty file, $files: exit 2" 2 "$(printf 'name\nx\n' | status_of match $files)"
done
expect "an empty RIGHT: the column named" \
  "lorvane match: --on company in $work/empty.csv: unknown column company (the input has no columns)" \
  "$(printf 'name\nx\n' | match - "$work/empty.csv" --on name=company 2>&1)"
expect "a RIGHT of a header only: every row without a match" "$(printf 'name,match_row,match_score,company\nx,,,')" \
  "$(printf 'name\nx\n' | match - <(printf 'company\n') --on name=company)"

# --min-score is a number from 0 to 1: NaN would count every score.
for score in nan NaN x '' 1.5 -0.1 inf; do
  expect "--min-score '$score': exit 2" 2 "$(status_of match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --min-score "$score")"
done
expect "--min-score nan: the message" "--min-score: a score is a number from 0 to 1, not nan" \
  "$(match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --min-score nan 2>&1 | head -1)"
expect "--min-score 1 and 0 are scores" "0 0" \
  "$(status_of match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --min-score 1) $(status_of match "$samples/orders.csv" "$samples/companies.csv" --on customer=company --min-score 0)"

# No two output columns share a name: a clash is an error that names the column.
clash() { match - <(printf 'company,country,id\nAcme,UK,1\n') "$@" 2>&1 >/dev/null; }
expect "LEFT has match_row" "lorvane match: the left table has a column named match_row, which the join writes; rename it" \
  "$(printf 'name,match_row\nAcme,x\n' | clash --on name=company)"
expect "LEFT has match_rank, with --top" "lorvane match: the left table has a column named match_rank, which the join writes; rename it" \
  "$(printf 'name,match_rank\nAcme,x\n' | clash --on name=company --top 2)"
expect "LEFT has match_rank, without --top: no clash" "name,match_rank,match_row,match_score,company" \
  "$(printf 'name,match_rank\nAcme,x\n' | match - <(printf 'company\nAcme\n') --on name=company | head -1)"
expect "LEFT has both country and right_country" \
  "lorvane match: the output would have two columns named right_country (the right column country is written as right_country); rename one or leave it out" \
  "$(printf 'name,country,right_country\nAcme,UK,x\n' | clash --on name=company --right-columns country)"
expect "a RIGHT column shown twice" "lorvane match: the output would have two columns named company; rename one or leave it out" \
  "$(printf 'name\nAcme\n' | clash --on name=company --right-columns company)"
expect "RIGHT's key named match_score" "lorvane match: the output would have two columns named match_score; rename one or leave it out" \
  "$(printf 'name\nAcme\n' | match - <(printf 'match_score\nAcme\n') --on name=match_score 2>&1 >/dev/null)"
expect "a clash: exit 2" 2 "$(printf 'name,match_row\nAcme,x\n' | status_of match - <(printf 'company\nAcme\n') --on name=company)"
expect "--no-header: no names, no clash" "match_row,1,1,match_row" \
  "$(printf 'match_row\n' | match --no-header - <(printf 'match_row\n') --on A)"

# A row whose search reaches the budget: #VALUE! in its match cells, the run goes on, exit 1.
awk 'BEGIN { srand(5); print "k"; for (i = 0; i < 100; i++) { s = ""
  for (j = 0; j < 2000; j++) s = s substr("ABCD", int(rand() * 4) + 1, 1); print s } }' >"$work/long.csv"
(echo k; echo ABBA; sed -n 2p "$work/long.csv" | tr A B; echo BAD) >"$work/long_left.csv"
expect "a search past the budget: exit 1" 1 "$(status_of match "$work/long_left.csv" "$work/long.csv" --on k --top 100 --min-score 0)"
expect "a search past the budget: the first such row named" \
  "lorvane match: 1 row shows #VALUE! because its search failed; the first: line 3: The comparison would take too long (error 5018)" \
  "$(match "$work/long_left.csv" "$work/long.csv" --on k --top 100 --min-score 0 2>&1 >/dev/null)"
expect "a search past the budget: its cells, one row" "#VALUE!,#VALUE!,#VALUE!,#VALUE!" \
  "$(match "$work/long_left.csv" "$work/long.csv" --on k --top 100 --min-score 0 2>/dev/null | grep -F '#VALUE!' | cut -d, -f2-)"

# Errors as `lorvane apply` gives them, --output left as it was.
echo 'good old output' >"$work/out.csv"
expect "an unknown column: exit 2" 2 "$(status_of match "$samples/orders.csv" "$samples/companies.csv" --on customer)"
expect "an unknown column: named with its file" \
  "lorvane match: --on customer in $samples/companies.csv: unknown column customer (the columns: A id, B company, C country)" \
  "$(match "$samples/orders.csv" "$samples/companies.csv" --on customer 2>&1)"
expect "LEFT and RIGHT both standard input: exit 2" 2 "$(status_of match - - --on name </dev/null)"
printf 'company,id\nA,1\n"B"x,2\n' >"$work/bad.csv"
expect "a malformed RIGHT: exit 4, the file, line and column" \
  "4 lorvane match: $work/bad.csv, line 3, column A (company): text after the closing quote of a field (a quote inside quotes is written twice)" \
  "$(status_of match "$samples/orders.csv" "$work/bad.csv" --on customer=company -o "$work/out.csv") $(match "$samples/orders.csv" "$work/bad.csv" --on customer=company -o "$work/out.csv" 2>&1)"
printf 'customer\nA\nB,C\n' >"$work/short.csv"
expect "a malformed LEFT: exit 4, --output left as it was" \
  "4 lorvane match: $work/short.csv, line 3: 2 fields where the header has 1; $work/out.csv is left as it was" \
  "$(status_of match "$work/short.csv" "$samples/companies.csv" --on customer=company -o "$work/out.csv") $(match "$work/short.csv" "$samples/companies.csv" --on customer=company -o "$work/out.csv" 2>&1)"
expect "--output untouched" "good old output" "$(cat "$work/out.csv")"
match "$samples/orders.csv" "$samples/companies.csv" --on customer=company -o "$work/out.csv"
expect "--output written at the end" 8 "$(wc -l <"$work/out.csv")"

finish

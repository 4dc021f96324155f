#!/usr/bin/env bash
# Input bytes that are not UTF-8: read as U+FFFD as before, but never in silence: `apply`
# and `match` warn once on standard error, naming the first such field's file, line and
# column; the output and the exit status are as without the warning.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'id,name\n1,Acme\n2,Ac\xffme\n3,b\xfe\n' >"$work/left.csv"
printf 'company\nAc\xfeme\n' >"$work/right.csv"
printf 'id,name\n1,Acme\n2,Ac\xc3\xa9me \xf0\x9f\x98\x80\n' >"$work/good.csv"
what="bytes that are not UTF-8, each read as U+FFFD where the field is read as text (the first such field; there may be more)"

expect "apply: one warning, the first field named" "lorvane apply: warning: $work/left.csv, line 3, column B (name): $what" \
  "$("$lorvane" apply --no-progress "$work/left.csv" -f 'n=lvFUZZYCOMPARE([name],[name],2)' 2>&1 >/dev/null)"
expect "apply: the replaced bytes count as one unit each, exit 0" "$(printf 'id,name,n\n1,Acme,4\n2,Ac\xffme,5\n3,b\xfe,2')" \
  "$("$lorvane" apply --no-progress "$work/left.csv" -f 'n=lvFUZZYCOMPARE([name],[name],2)' 2>/dev/null)"
expect "match: each file warned of once, RIGHT first" \
  "lorvane match: warning: $work/right.csv, line 2, column A (company): $what
lorvane match: warning: $work/left.csv, line 3, column B (name): $what" \
  "$("$lorvane" match --no-progress "$work/left.csv" "$work/right.csv" --on name=company 2>&1 >/dev/null)"
expect "match: the keys compare as U+FFFD, as before" "2 1 1" \
  "$("$lorvane" match --no-progress "$work/left.csv" "$work/right.csv" --on name=company 2>/dev/null | sed -n 3p | cut -d, -f1,3,4 | tr , ' ')"
# Many rows on many workers: still the first such field, whichever worker finds one first.
awk 'BEGIN { print "name"; for (i = 2; i <= 3000; i++) print (i % 500 == 0 ? "x\377" : "Acme") }' >"$work/many.csv"
for jobs in 1 8; do
  expect "match --jobs $jobs: the first of many" "lorvane match: warning: $work/many.csv, line 500, column A (name): $what" \
    "$("$lorvane" match --no-progress --jobs "$jobs" "$work/many.csv" "$work/good.csv" --on name 2>&1 >/dev/null)"
done

expect "well-formed UTF-8: no warning" "" \
  "$("$lorvane" match --no-progress "$work/good.csv" "$work/good.csv" --on name 2>&1 >/dev/null)$("$lorvane" apply --no-progress "$work/good.csv" -f 'n=lvFUZZYCOMPARE([name],[name],2)' 2>&1 >/dev/null)"
# Overlong forms, encoded surrogates and code points above U+10FFFF are not UTF-8 either.
for bytes in '\xc0\xaf' '\xed\xa0\x80' '\xf4\x90\x80\x80' '\xe2\x82'; do
  printf "name\nx$bytes\n" >"$work/odd.csv"
  expect "the bytes $bytes: warned of" "lorvane apply: warning: $work/odd.csv, line 2, column A (name): $what" \
    "$("$lorvane" apply --no-progress "$work/odd.csv" -f 'n=lvFUZZYCOMPARE([name],[name],2)' 2>&1 >/dev/null)"
done

finish

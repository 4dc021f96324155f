#!/usr/bin/env bash
# `lorvane match` and `lorvane apply` on many workers whose rows write more than a worker
# holds (so they hand their output to the writer while their batch runs): the same bytes
# as one worker, in LEFT's order; and an output that stops taking bytes stops every worker
# with exit status 4 and no hang.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
match() { "$lorvane" match --no-progress "$@"; }

# 40 LEFT rows, alternately the RIGHT key and a near miss, against 2,000 copies of one
# key and a few others, each with a long id: each row ranks 2,000 rows (about 300 KB of
# output a row, more than a worker holds before it hands its output over).
awk 'BEGIN { print "name"; for (i = 0; i < 40; i++) print (i % 2 ? "Acme Corporation" : "Acme Corporatoin " i) }' >"$work/left.csv"
awk 'BEGIN { print "company,id"; for (i = 0; i < 2000; i++) printf "Acme Corporation,%0120d\n", i;
             print "Initech,x"; print "Acme Corp,y" }' >"$work/right.csv"
one=$(match "$work/left.csv" "$work/right.csv" --on name=company --right-columns id --top 2000 --min-score 0.5 --jobs 1 | md5sum)
expect "one worker writes every ranked row" "80001" \
  "$(match "$work/left.csv" "$work/right.csv" --on name=company --right-columns id --top 2000 --min-score 0.5 --jobs 1 | wc -l)"
for jobs in 3 16; do
  expect "--jobs $jobs gives the bytes of one worker" "$one" \
    "$(match "$work/left.csv" "$work/right.csv" --on name=company --right-columns id --top 2000 --min-score 0.5 --jobs $jobs | md5sum)"
done

# A reader that goes away after a few bytes: the run ends, with exit status 4.
match "$work/left.csv" "$work/right.csv" --on name=company --top 2000 --jobs 8 | head -c 1000 >/dev/null
expect "match whose reader went away ends with 4" "4" "${PIPESTATUS[0]}"
# A device that refuses every byte (the test's own node of the full device), from
# workers that are writing.
if mknod "$work/full" c 1 7 2>/dev/null; then
  match "$work/left.csv" "$work/right.csv" --on name=company --top 2000 --jobs 8 -o "$work/full" 2>"$work/err"
  expect "match onto a full device ends with 4" "4" "$?"
  expect "and says why" "lorvane match: $work/full: cannot write the output: No space left on device" "$(cat "$work/err")"
  expect "the device is still a device" "character special file" "$(stat -c %F "$work/full")"
fi

# apply: rows of many output bytes each, on many workers, as on one.
awk 'BEGIN { print "text"; for (i = 0; i < 3000; i++) print "w" i " x y z" }' >"$work/many.csv"
formula='l=lvSEARCH([text], " ", TRUE, 18)'
expect "apply on 16 workers gives the bytes of one" \
  "$("$lorvane" apply --no-progress "$work/many.csv" -f "$formula" --jobs 1 | md5sum)" \
  "$("$lorvane" apply --no-progress "$work/many.csv" -f "$formula" --jobs 16 | md5sum)"
finish

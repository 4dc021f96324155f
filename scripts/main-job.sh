#!/usr/bin/env bash
# Sets up the machine, builds and installs lorvane into /usr/local, and shows it at work:
# formulas over every row of the sample file samples/people.csv, a fuzzy join of two
# sample files, then a few single formulas.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
# The program that the set-up installed into /usr/local, as a user runs it.
lorvane=$(PATH="$PATH:/usr/local/bin" command -v lorvane)
echo '$ lorvane --version'
(cd / && "$lorvane" --version)
echo '$ cat samples/people.csv'
cat samples/people.csv
surname='surname=lvGETWORD([name], 1, , , TRUE)'
digits='digits=lvREPLACE([phone], "[0-9]{1,}", "#", , -1)'
spaces='spaces=lvCOUNTINCELL(C, " ")'
echo "\$ lorvane apply samples/people.csv --formula '$surname' --formula '$digits' --formula '$spaces'"
"$lorvane" apply samples/people.csv --formula "$surname" --formula "$digits" --formula "$spaces"
match='--on customer=company --block country --right-columns id'
echo "\$ lorvane match samples/orders.csv samples/companies.csv $match"
"$lorvane" match samples/orders.csv samples/companies.csv $match
show() {
  printf "$ lorvane eval '%s'\n" "$1"
  "$lorvane" eval "$1" || true
}
show '=lvTEST()'
show '=lvVERSION()'
show '=lvREVERSE("one two three")'
show '=lvGETWORD("one two three", 2)'
show '=lvFUZZYLOOKUP("Smith", {"Jones";"Smyth";"SMITH"})'
echo '$ lorvane call <<< '"'"'{"fn":"lvSEARCH","args":["one two three"," "]}'"'"
"$lorvane" call <<<'{"fn":"lvSEARCH","args":["one two three"," "]}'

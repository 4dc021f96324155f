#!/usr/bin/env bash
# Instructions a row of `lorvane apply` costs for each formula, counted by callgrind (a
# count that the machine's load does not disturb): the run over a file of LARGE rows less
# the run over SMALL rows, over their difference, so that start-up and the once-per-formula
# preparation drop out.
#
#   bench/instructions_per_row.bash LORVANE SMALL.csv SMALL_ROWS LARGE.csv LARGE_ROWS FORMULA...
set -euo pipefail
if [ $# -lt 6 ]; then
  sed -n '2,7p' "$0" >&2
  exit 2
fi
lorvane=$1 small=$2 small_rows=$3 large=$4 large_rows=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() {  # FILE FORMULA: the total instructions of one run
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$lorvane" apply "$1" --no-progress -j 1 \
    -f "r=$2" --keep '' >"$work/result.csv" 2>"$work/log"
  grep -m1 '^summary:' "$work/out" | cut -d' ' -f2
}

printf '%-66s %12s\n' formula "Ir per row"
for formula in "$@"; do
  a=$(instructions "$small" "$formula")
  b=$(instructions "$large" "$formula")
  printf '%-66s %12.0f\n' "$formula" "$(echo "($b - $a) / ($large_rows - $small_rows)" | bc -l)"
done

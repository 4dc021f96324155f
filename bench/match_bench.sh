#!/usr/bin/env bash
# Times `lorvane match` on generated names (bench/match_names.py: misspelt names against a
# clean list, fixed seed) against the brute force that people write for the same join
# (bench/match_levenshtein_peer.py: python3-Levenshtein's ratio of each query against every
# name, keeping the best), and against lorvane's own brute force (--score-every-row, which
# compares every row and gives the same output), all in this run. Then peak memory: of a
# match whose LEFT has ten times as many rows; of one whose output is four times as large
# (LEFT rows that each match every one of 5,000 equal RIGHT keys, --top 5000); and of long
# keys (6,000 random a/b characters) on every core, whose comparisons' tables share one
# pool. Nothing here asserts a figure.
#
#   bash bench/match_bench.sh [LORVANE]      QUERIES=2000 NAMES=20000 RUNS=3 SLOW_RUNS=1
#                                            BIG_LEFT=1000000 JOBS=cores TIE_LEFT=4096
#                                            LONG_KEYS=30
#
# Targets: lorvane --jobs 1 at most 0.2 of the peer's time; its brute force at least 10
# times its indexed run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lorvane=${1:-$root/build/hosts/cli/lorvane}
queries=${QUERIES:-2000}
names=${NAMES:-20000}
runs=${RUNS:-3}
slow_runs=${SLOW_RUNS:-1}
big_left=${BIG_LEFT:-1000000}
jobs=${JOBS:-$(nproc)}
tie_left=${TIE_LEFT:-4096}
long_keys=${LONG_KEYS:-30}
python=/usr/bin/python3  # Debian's own interpreter, where python3-levenshtein is installed
source "$root/bench/median_seconds.bash"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$root/bench/match_names.py" "$names" "$queries" "$work/clean.csv" "$work/queries.csv"

match() { "$lorvane" match --no-progress "$@" "$work/queries.csv" "$work/clean.csv" --on query=name; }
printf 'lorvane match benchmark: %s misspelt names against %s clean ones, median wall-clock of %s run(s) (%s for the brute forces)\n' \
  "$queries" "$names" "$runs" "$slow_runs"
indexed=$(median_seconds match --jobs 1)
all_cores=$(median_seconds match --jobs "$jobs")
runs=$slow_runs
peer=$(median_seconds "$python" "$root/bench/match_levenshtein_peer.py" "$work/clean.csv" "$work/queries.csv")
# The brute force's output, from its first run, must be the indexed run's.
start=$(date +%s.%N)
match --jobs 1 --score-every-row >"$work/brute.csv"
own_brute=$(echo "$(date +%s.%N) - $start" | bc -l)
if ((slow_runs > 1)); then own_brute=$(median_seconds match --jobs 1 --score-every-row); fi
match --jobs 1 >"$work/indexed.csv"
cmp -s "$work/indexed.csv" "$work/brute.csv" || echo "  (the indexed and the brute-force outputs differ)"
cmp -s "$work/indexed.csv" <(match --jobs "$jobs") || echo "  (the outputs of 1 and $jobs jobs differ)"

printf '%-44s %10.3fs\n' "lorvane match --jobs 1" "$indexed" "lorvane match --jobs $jobs" "$all_cores" \
  "lorvane match --jobs 1 --score-every-row" "$own_brute" "python3-Levenshtein brute force" "$peer"
printf '%-44s %10.4f   (target <= 0.2)\n' "lorvane --jobs 1 / Levenshtein brute force" "$(echo "$indexed / $peer" | bc -l)"
printf '%-44s %10.1f   (target >= 10)\n' "lorvane brute force / lorvane indexed" "$(echo "$own_brute / $indexed" | bc -l)"
printf '%-44s %10.1f\n' "lorvane --jobs 1 / --jobs $jobs" "$(echo "$indexed / $all_cores" | bc -l)"

# Memory: LEFT streams, so ten times the rows should not mean more memory.
if [ -x /usr/bin/time ]; then
  "$python" "$root/bench/match_names.py" "$names" "$big_left" "$work/clean.csv" "$work/big.csv"
  head -n $((big_left / 10 + 1)) "$work/big.csv" >"$work/tenth.csv"
  peak_kib() {
    /usr/bin/time -v "$lorvane" match --no-progress --jobs "$jobs" "$1" "$work/clean.csv" --on query=name \
      2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
  }
  start=$(date +%s.%N)
  big_kib=$(peak_kib "$work/big.csv")
  big_seconds=$(echo "$(date +%s.%N) - $start" | bc -l)
  printf '%-44s %10.0f MiB\n' "peak memory, $((big_left / 10)) LEFT rows" "$(echo "$(peak_kib "$work/tenth.csv") / 1024" | bc -l)" \
    "peak memory, $big_left LEFT rows" "$(echo "$big_kib / 1024" | bc -l)"
  printf '%-44s %10.3fs\n' "$big_left LEFT rows, $jobs jobs" "$big_seconds"

  # Output: each LEFT row matches all 5,000 equal RIGHT keys; four times the LEFT rows is
  # four times the output, which streams, so the peak should stay where it was.
  copies() { awk -v n="$1" 'BEGIN { print "name"; for (i = 0; i < n; i++) print "Acme Corporation" }'; }
  copies 5000 >"$work/ties_right.csv"
  copies "$tie_left" >"$work/ties_left.csv"
  copies $((tie_left * 4)) >"$work/ties_left4.csv"
  tie_kib() {
    /usr/bin/time -v "$lorvane" match --no-progress --jobs "$jobs" "$1" "$work/ties_right.csv" --on name --top 5000 \
      2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
  }
  small_tie=$(tie_kib "$work/ties_left.csv")
  large_tie=$(tie_kib "$work/ties_left4.csv")
  printf '%-44s %10.0f MiB\n' "peak memory, $tie_left rows x 5,000 matches" "$(echo "$small_tie / 1024" | bc -l)" \
    "peak memory, $((tie_left * 4)) rows x 5,000 matches" "$(echo "$large_tie / 1024" | bc -l)"
  printf '%-44s %10.2f   (output 4 times as large; 1 = not held)\n' "peak memory ratio" \
    "$(echo "$large_tie / $small_tie" | bc -l)"

  # Long keys: every LEFT key meets a RIGHT key of its own length, so each row compares
  # two 6,000-unit texts (and reaches a limit); the tables of all workers share one pool.
  "$python" - "$long_keys" "$work/long_left.csv" "$work/long_right.csv" <<'PY'
import random, sys
count, left, right = int(sys.argv[1]), sys.argv[2], sys.argv[3]
rng = random.Random(4)
for path, rows in ((left, count), (right, 3)):
    with open(path, "w") as out:
        out.write("k\n")
        for _ in range(rows):
            out.write("".join(rng.choice("ab") for _ in range(6000)) + "\n")
PY
  start=$(date +%s.%N)
  # (Each row reaches a limit, so the run exits 1.)
  long_kib=$({ /usr/bin/time -v "$lorvane" match --no-progress --jobs "$jobs" "$work/long_left.csv" \
    "$work/long_right.csv" --on k 2>&1 >/dev/null || true; } | awk -F': ' '/Maximum resident set size/ { print $2 }')
  printf '%-44s %10.0f MiB   (%s rows, %s jobs, %.1f s)\n' "peak memory, long keys" "$(echo "$long_kib / 1024" | bc -l)" \
    "$long_keys" "$jobs" "$(echo "$(date +%s.%N) - $start" | bc -l)"

  # Keys of 1,400 units on the most jobs allowed: each comparison's tables (about 19 MB)
  # pass the unpooled first megabyte, so the pools bound them however many workers run,
  # and the freed tables go back to the system rather than staying in each worker's heap.
  "$python" - "$work/mid_left.csv" "$work/mid_right.csv" <<'PY'
import random, sys
rng = random.Random(5)
for path, rows in ((sys.argv[1], 64), (sys.argv[2], 8)):
    with open(path, "w") as out:
        out.write("k\n")
        for _ in range(rows):
            out.write("".join(rng.choice("ab") for _ in range(1400)) + "\n")
PY
  for mid_jobs in 1 256; do
    mid_kib=$({ /usr/bin/time -v "$lorvane" match --no-progress --jobs "$mid_jobs" "$work/mid_left.csv" \
      "$work/mid_right.csv" --on k 2>&1 >/dev/null || true; } | awk -F': ' '/Maximum resident set size/ { print $2 }')
    printf '%-44s %10.0f MiB   (64 rows of 1,400 units, %s jobs)\n' "peak memory, mid-length keys" \
      "$(echo "$mid_kib / 1024" | bc -l)" "$mid_jobs"
  done
fi

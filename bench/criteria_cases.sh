#!/usr/bin/env bash
# Runs every case of criteria_search_bench in a process of its own, RUNS times, and prints
# per case the median of the runs' ratios (each run's own ratio is already the median of
# five repetitions), with the range and the machine's load before and after.
#
#   bench/criteria_cases.sh [BENCH_BINARY] [RUNS]
#   LENGTHS="20 chars" bench/criteria_cases.sh     # the short cell only
#   LENGTHS="20 chars column" bench/criteria_cases.sh   # the short cell as rows of a column
#
# To compare two builds, run it once per build; LD_LIBRARY_PATH picks the library that
# a copied binary loads (it takes precedence over the binary's RUNPATH).
set -euo pipefail

bench=${1:-build/bench/criteria_search_bench}
runs=${2:-5}
cases=("lvSEARCH type 1" "lvSEARCH type 9" "lvSEARCH type 18" "lvCOUNTINCELL" "lvREPLACE replace_all" "lvGETWORD word 3")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-36s %8s %16s\n' "case" "median" "range"
IFS=, read -r -a lengths <<< "${LENGTHS:-10000 chars,20 chars}"
for length in "${lengths[@]}"; do
  for c in "${cases[@]}"; do
    ratios=()
    for ((run = 0; run < runs; ++run)); do
      ratio=$("$bench" --benchmark_filter="^${length}/${c}(/|\$)" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2>/dev/null | awk -v name="${length}/${c}" \
        'index($0, name) == 1 && substr($0, length(name) + 1, 1) == " " { print $(NF - 1) }')
      [ -n "$ratio" ] && ratios+=("$ratio")
    done
    # A case that the binary does not run (a column row of a function without a column
    # body) has no ratio.
    [ "${#ratios[@]}" -eq 0 ] && continue
    printf '%s\n' "${ratios[@]}" | sort -g | awk -v name="${length}/${c}" '
      { v[NR] = $1 }
      END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%-36s %8.2f %7.2f-%-8.2f\n", name, m, v[1], v[NR] }'
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

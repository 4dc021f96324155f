#!/usr/bin/env bash
# The cost of the Windows component's boundary, under Wine (a benchmark, not a test):
#
#   bash bench/windows_boundary_bench.sh [CALLS]
#
# 1. lvSEARCH calls per second through the registered component's IDispatch::Invoke and
#    its interface's table, against the same calls in-process through the host layer
#    (lorvane_com_bench.exe: rounds alternated, medians, ratios to in-process).
# 2. From VBScript: InStr, the script's own search, against lvSEARCH through the
#    component in the same loop; the median of five runs of each, and their ratio.
# Needs bash scripts/windows/build.sh first (the component registered in
# build-windows/wine). Wine's timings follow the Linux machine's; they are not a
# Windows machine's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
calls=${1:-200000}
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine} WINEDEBUG=-all DISPLAY=
cd "$root/build-windows"
wine ./lorvane_com_bench.exe "$calls" 7 | tr -d '\r'

script=$(winepath -w "$root/bench/windows/instr_against_lvsearch.vbs" | tr -d '\r')
vb_calls=$((calls / 4))
instr=() search=()
for run in 1 2 3 4 5; do
  printed=$(wine cscript //nologo "$script" "$vb_calls" | tr -d '\r')
  instr+=("$(sed -n 's/^InStr \([0-9.,]*\) 4$/\1/p' <<<"$printed" | tr , .)")
  search+=("$(sed -n 's/^lvSEARCH \([0-9.,]*\) 4$/\1/p' <<<"$printed" | tr , .)")
done
median() { printf '%s\n' "$@" | sort -g | sed -n 3p; }
m_instr=$(median "${instr[@]}")
m_search=$(median "${search[@]}")
echo "VBScript, $vb_calls searches a run, median of 5 runs:"
awk -v a="$m_instr" -v b="$m_search" -v n="$vb_calls" 'BEGIN {
  printf "  InStr                      %10.0f calls/s\n", (a > 0 ? n / a : 0)
  printf "  lvSEARCH (the component)   %10.0f calls/s  %5.1f x the time of InStr\n", (b > 0 ? n / b : 0), (a > 0 ? b / a : 0)
}'

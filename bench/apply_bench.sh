#!/usr/bin/env bash
# Times `lorvane apply` against the tool a user would otherwise pick for the same job,
# on the same generated file in the same run, and prints each ratio (the peer's time
# over lorvane's: 1.00 or more means lorvane is at least as fast). Medians of RUNS runs.
#
#   bash bench/apply_bench.sh [LORVANE]   ROWS=1000000 RUNS=3 FUZZY_ROWS=ROWS JOBS=cores CORE=last FUNCTIONS=1 PASS_ONLY=0
#     FUNCTION_ROWS=REGEX: only the function rows whose formula matches the extended regex
#
# The tasks: the CSV pass itself on a file of two short columns (a constant formula and
# a copied cell, against mawk printing each line with a field added; the 2nd word of a
# name against mawk's split), the 2nd word (awk), every run of digits replaced (sed -E),
# the spaces counted (awk gsub), a fuzzy score over pairs (python3-Levenshtein's ratio, which
# measures something else but is the fastest peer a user would script, and Python's
# difflib.SequenceMatcher.ratio). Each task has a row for one job on one core and a row
# for all the jobs. Then the function rows (bench/function_rows.bash; FUNCTIONS=0 leaves
# them out; PASS_ONLY=1 stops after the CSV pass). Nothing here asserts a figure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lorvane=${1:-$root/build/hosts/cli/lorvane}
rows=${ROWS:-1000000}
runs=${RUNS:-3}
fuzzy_rows=${FUZZY_ROWS:-$rows}
jobs=${JOBS:-$(nproc)}
# Debian's own interpreter, where python3-levenshtein is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" - "$rows" "$fuzzy_rows" "$work" <<'PY'
import random, sys
rows, fuzzy_rows, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
random.seed(11)
first = "Anna Peter Maria John Li Ola Sven Fatima Carlos Yuki Aisha Tom Emma Noah Mia".split()
last = "Smith Jones Garcia Nordmann Wei Tanaka Okafor Muller Rossi Dubois Kowalski Silva".split()
street = ["Baker Street", "High Road", "Main St", "Rue de la Paix", "Calle Mayor", "Hauptstrasse", "Elm Avenue"]
city = "London Paris Madrid Berlin Oslo Tokyo Lagos Rome".split()
def line():
    return (f"{random.choice(first)} {random.choice(last)} {random.randint(1, 999)} "
            f"{random.choice(street)} {random.randint(10000, 99999)} {random.choice(city)}")
with open(f"{work}/words.csv", "w") as out:
    out.write("text\n")
    for _ in range(rows):
        out.write(line() + "\n")
letters = "abcdefghijklmnopqrstuvwxyz"
def typo(text):
    chars = list(text)
    for _ in range(random.randint(0, 3)):
        i = random.randrange(len(chars))
        edit = random.random()
        if edit < 0.4: chars[i] = random.choice(letters)
        elif edit < 0.7: del chars[i]
        else: chars.insert(i, random.choice(letters))
    return "".join(chars)
with open(f"{work}/pairs.csv", "w") as out:
    out.write("a,b\n")
    for _ in range(fuzzy_rows):
        a = f"{random.choice(first)} {random.choice(last)} {random.choice(street)}"
        out.write(f"{a},{typo(a)}\n")
PY

# peer_script FILE IMPORT SCORE: the script a user would write for a fuzzy score of each
# pair of the file on standard input, one score a line.
peer_script() {
  cat >"$1" <<PY
import csv, sys
$2
reader = csv.reader(sys.stdin)
next(reader)
out = sys.stdout
for a, b in reader:
    out.write(f"{$3}\\n")
PY
}
peer_script "$work/difflib_ratio.py" 'from difflib import SequenceMatcher' 'SequenceMatcher(None, a, b).ratio()'
peer_script "$work/levenshtein_ratio.py" 'from Levenshtein import ratio' 'ratio(a, b)'

source "$root/bench/median_seconds.bash"

# The one-job rows run lorvane with --jobs 1 and the peer on the same single core
# (`taskset`): lorvane's reading, writing and worker threads share it, as on a machine of
# one core. The all-cores rows run lorvane unpinned against the same peer's one-core time
# (the peers use one core whatever the machine has).
core=${CORE:-$(($(nproc) - 1))}
if command -v taskset >/dev/null; then
  # A subshell pinned to the core runs the command, so that shell functions can be timed
  # too; the processes it starts keep its core.
  one_core() ( taskset -cp "$core" "$BASHPID" >/dev/null && "$@" )
else
  one_core() { "$@"; }
  echo "  (taskset is missing, util-linux has it: the one-job rows are not held to one core)"
fi

words=$work/words.csv
pairs=$work/pairs.csv
printf 'lorvane apply benchmark: %s rows (fuzzy %s), %s run(s) each, median wall-clock; one job on core %s, then %s jobs\n' \
  "$rows" "$fuzzy_rows" "$runs" "$core" "$jobs"
printf '%-34s %10s %14s %-34s %10s %8s\n' task lorvane rows/s peer peer ratio

# report TASK ROWS LORVANE_SECONDS PEER_NAME PEER_SECONDS
report() {
  local rate ratio
  rate=$(echo "$2 / $3" | bc -l)
  ratio=$(echo "$5 / $3" | bc -l)
  printf '%-34s %9.3fs %14.0f %-34s %9.3fs %8.2f\n' "$1" "$3" "$rate" "$4" "$5" "$ratio"
}

# same NAME LORVANE_COMMAND PEER_COMMAND: whether the two give the same rows (the header
# of lorvane's output left out), checked once outside the timing.
same() {
  if diff -q <("$2" "$jobs" | tail -n +2) <("$3") >/dev/null 2>&1; then :; else echo "  ($1: the outputs differ)"; fi
}

# both TASK ROWS LORVANE_FUNCTION PEER_NAME PEER_COMMAND...: the one-job row and the
# all-cores row of a task; LORVANE_FUNCTION takes the number of jobs.
both() {
  local peer_seconds
  peer_seconds=$(median_seconds one_core "${@:5}")
  report "$1, 1 job" "$2" "$(median_seconds one_core "$3" 1)" "$4" "$peer_seconds"
  report "$1, $jobs jobs" "$2" "$(median_seconds "$3" "$jobs")" "$4" "$peer_seconds"
}

# The CSV pass: the file read, each row written with one more column: a constant, a
# copied cell, the second word of a name. mawk (the fastest awk; awk where it is missing)
# is the peer; its pass, the tasks on one core and on all the jobs run in turn, round
# after round, so that a change in the machine's load reaches them all alike.
# The names file: two short columns, a few names beyond ASCII; the function rows use it too.
"$python" - "$rows" "$work/names.csv" <<'PY'
import random, sys
rows, path = int(sys.argv[1]), sys.argv[2]
random.seed(7)
first = "Anna Peter Maria John Li Ola Sven Fatima Carlos Yuki Aisha Tom Emma Noah Mia Olof Jönsson".split()
last = "Smith Jones Garcia Nordmann Wei Tanaka Okafor Muller Rossi Dubois Kowalski Silva Anderson Robson".split()
with open(path, "w") as out:
    out.write("name,other\n")
    for _ in range(rows):
        name = f"{random.choice(first)} {random.choice(last)}"
        if random.random() < 0.3:
            name += f" {random.randint(1, 99)}"
        out.write(f"{name},{random.choice(last)} {random.randint(100, 99999)}\n")
PY
names=$work/names.csv
mawk=$(command -v mawk || command -v awk)
task_constant() { "$lorvane" apply "$names" --no-progress -j "$1" -f 'x="x"'; }
task_copied() { "$lorvane" apply "$names" --no-progress -j "$1" -f 'x=[name]'; }
task_name_word() { "$lorvane" apply "$names" --no-progress -j "$1" -f 'w=lvGETWORD([name], 2)'; }
peer_pass() { one_core "$mawk" '{print $0",x"}' "$names"; }
peer_name_word() { one_core "$mawk" -F, '{split($1, a, " "); print $0","a[2]}' "$names"; }
constant_1() { one_core task_constant 1; }
constant_all() { task_constant "$jobs"; }
copied_1() { one_core task_copied 1; }
copied_all() { task_copied "$jobs"; }
name_word_1() { one_core task_name_word 1; }
name_word_all() { task_name_word "$jobs"; }
# alternate FUNCTION...: each function run in turn, $runs rounds; the median wall-clock
# of each, one a line.
alternate() {
  local -a times
  local i r start end
  for ((r = 0; r < runs; r++)); do
    for ((i = 1; i <= $#; i++)); do
      start=$(date +%s.%N)
      "${!i}" >/dev/null 2>&1 || true
      end=$(date +%s.%N)
      times[i]+="$(echo "$end - $start" | bc -l) "
    done
  done
  for ((i = 1; i <= $#; i++)); do
    printf '%s\n' ${times[i]} | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
  done
}
read -r pass c1 call k1 kall word w1 wall < <(alternate peer_pass constant_1 constant_all copied_1 copied_all \
  peer_name_word name_word_1 name_word_all | tr '\n' ' '; echo)
report "constant \"x\", 1 job" "$rows" "$c1" "mawk '{print \$0\",x\"}'" "$pass"
report "constant \"x\", $jobs jobs" "$rows" "$call" "mawk '{print \$0\",x\"}'" "$pass"
report "copied cell [name], 1 job" "$rows" "$k1" "mawk '{print \$0\",x\"}'" "$pass"
report "copied cell [name], $jobs jobs" "$rows" "$kall" "mawk '{print \$0\",x\"}'" "$pass"
report "2nd word of [name], 1 job" "$rows" "$w1" "mawk -F, '{split(\$1,a,\" \")...'" "$word"
report "2nd word of [name], $jobs jobs" "$rows" "$wall" "mawk -F, '{split(\$1,a,\" \")...'" "$word"
copied_peer() { "$mawk" -F, 'NR > 1 {print $0","$1}' "$names"; }
same "copied cell [name]" task_copied copied_peer
name_word_peer() { "$mawk" -F, 'NR > 1 {split($1, a, " "); print $0","a[2]}' "$names"; }
same "2nd word of [name]" task_name_word name_word_peer
# The processor time of the constant pass (user and system, all threads): what the
# pass costs whatever the machine's load, where the wall-clock rows show what it waits.
# perf counts it to the microsecond (time(1) to ten milliseconds); the median of RUNS.
if command -v perf >/dev/null || [ -x /usr/bin/time ]; then
  cpu_once() {
    if command -v perf >/dev/null; then
      perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {printf "%.1f\n", $1}'
    else
      /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.0f\n", ($1 + $2) * 1000}'
    fi
  }
  cpu_ms() {
    local r
    for ((r = 0; r < runs; r++)); do cpu_once "$@"; done | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
  }
  printf 'processor time of the constant pass: %s ms on 1 job, %s ms on %s jobs; mawk %s ms\n' \
    "$(cpu_ms taskset -c "$core" "$lorvane" apply "$names" --no-progress -j 1 -f 'x="x"')" \
    "$(cpu_ms "$lorvane" apply "$names" --no-progress -j "$jobs" -f 'x="x"')" "$jobs" \
    "$(cpu_ms taskset -c "$core" "$mawk" '{print $0",x"}' "$names")"
fi
if [ "${PASS_ONLY:-0}" = 1 ]; then exit 0; fi

task_word() { "$lorvane" apply "$words" --no-progress -j "$1" -f 'w=lvGETWORD([text], 2, , , , "")' --keep ''; }
peer_word() { awk -F, '{split($1, a, " "); print a[2]}' "$words" | tail -n +2; }
both "2nd word" "$rows" task_word "awk '{split(\$1,a,\" \"); print a[2]}'" \
  awk -F, '{split($1, a, " "); print a[2]}' "$words"
same "2nd word" task_word peer_word

task_digits() { "$lorvane" apply "$words" --no-progress -j "$1" -f 'text=lvREGEX([text], "[0-9]+", , "#", -1)'; }
peer_digits() { tail -n +2 "$words" | sed -E 's/[0-9]+/#/g'; }
both "digit runs replaced" "$rows" task_digits "sed -E 's/[0-9]+/#/g'" sed -E 's/[0-9]+/#/g' "$words"
same "digit runs replaced" task_digits peer_digits

task_count() { "$lorvane" apply "$words" --no-progress -j "$1" -f 'n=lvCOUNTINCELL([text], " ")' --keep ''; }
peer_count() { tail -n +2 "$words" | awk '{print gsub(/ /, "")}'; }
both "spaces counted" "$rows" task_count "awk '{print gsub(/ /,\"\")}'" awk '{print gsub(/ /, "")}' "$words"
same "spaces counted" task_count peer_count

fuzzy() { "$lorvane" apply "$pairs" --no-progress -j "$1" -f 's=lvFUZZYCOMPARE([a], [b], 5)' --keep ''; }
if "$python" -c 'import Levenshtein' 2>/dev/null; then
  both "fuzzy score" "$fuzzy_rows" fuzzy "Levenshtein.ratio loop" \
    sh -c "'$python' '$work/levenshtein_ratio.py' < '$pairs'"
else
  echo "  (python3-levenshtein is not installed: scripts/packages.d/apply.txt lists it)"
fi
report "fuzzy score, 1 job" "$fuzzy_rows" "$(median_seconds one_core fuzzy 1)" "difflib SequenceMatcher loop" \
  "$(median_seconds one_core sh -c "'$python' '$work/difflib_ratio.py' < '$pairs'")"
fuzzy 1 >/dev/null 2>"$work/fuzzy.err" || echo "  (fuzzy: lorvane apply said: $(head -c 200 "$work/fuzzy.err"))"

# Every function family in several shapes, against the copied cell and a peer.
if [ "${FUNCTIONS:-1}" != 0 ]; then source "$root/bench/function_rows.bash"; fi

# Streaming: the peak memory of the same job on all the rows and on twice as many. It is
# bounded by the chunks in flight, so it should not double.
if [ -x /usr/bin/time ]; then
  { cat "$words"; tail -n +2 "$words"; } >"$work/twice.csv"
  peak_kib() { /usr/bin/time -f %M "$lorvane" apply "$1" --no-progress -f 'w=lvGETWORD([text], 2)' 2>&1 >/dev/null | tail -1; }
  printf 'peak memory of the 2nd word: %s MiB for %s rows, %s MiB for %s rows\n' \
    "$(($(peak_kib "$words") / 1024))" "$rows" "$(($(peak_kib "$work/twice.csv") / 1024))" "$((rows * 2))"
  rm -f "$work/twice.csv"
fi

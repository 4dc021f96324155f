#!/usr/bin/env bash
# `lorvane apply` on inputs of many chunks (the input is cut at record boundaries and the
# chunks are parsed by the workers): the same rows whatever the workers and whether the
# input is a file or a pipe, quoted line breaks never taken for a record's end, and the
# messages naming the line and column as counted from the start of the input.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
apply() { "$lorvane" apply --no-progress "$@"; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# make FILE LINE_END ROWS: rows of an id and a text, every seventh text quoted around
# line breaks, separators and doubled quotes; about 2 MB for 40000 rows.
make() {
  "$python" - "$1" "$2" "$3" <<'PY'
import sys
path, end, rows = sys.argv[1], {"lf": "\n", "crlf": "\r\n", "cr": "\r"}[sys.argv[2]], int(sys.argv[3])
with open(path, "w", newline="") as out:
    out.write("id,text" + end)
    for i in range(rows):
        text = f"row {i} " + "word " * (i % 9)
        if i % 7 == 0:
            text = '"' + f"line one{end}line, two{end}say ""hi"" {i}" + '"'
        out.write(f"r{i},{text}{end}")
PY
}

# expected FILE: the rows of FILE with the text copied into a third column, as Python's
# csv module reads and writes them (every text here shows as itself).
expected() {
  "$python" - "$1" <<'PY'
import csv, sys
csv.field_size_limit(1 << 30)
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))
out = csv.writer(sys.stdout, lineterminator="\n")
out.writerow(rows[0] + ["same"])
for row in rows[1:]:
    out.writerow(row + [row[1]])
PY
}

make "$work/lf.csv" lf 40000
expected "$work/lf.csv" >"$work/lf.expected"
for jobs in 1 3 16; do
  apply "$work/lf.csv" -j "$jobs" -f 'same=[text]' >"$work/lf.out"
  expect "many chunks, $jobs job(s): every row as Python's csv reads it" "" "$(cmp "$work/lf.out" "$work/lf.expected" 2>&1)"
done
cat "$work/lf.csv" | apply -j 8 -f 'same=[text]' >"$work/lf.piped"
expect "many chunks from a pipe: the same rows" "" "$(cmp "$work/lf.piped" "$work/lf.expected" 2>&1)"

# Standard input that is a file the shell has read the first line of: the input starts
# where the descriptor stands.
{ read -r _; apply -j 8 --no-header -f 'same=B'; } <"$work/lf.csv" >"$work/after_first.out"
expect "a file on standard input, read from where it stands" "40000 " \
  "$(cmp "$work/after_first.out" <(tail -n +2 "$work/lf.csv" | apply -j 8 --no-header -f 'same=B') 2>&1)$(grep -c '^r' "$work/after_first.out") "

# A quoted field longer than the parts that workers cut a file into (64 KiB), its line
# breaks at every place, between ordinary rows: one record, wherever the parts begin.
"$python" - "$work/long.csv" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as out:
    out.write("id,text\n")
    for i in range(3000):
        out.write(f"r{i},row {i}\n")
    out.write('r-long,"' + "".join(f"line {i} of a long, quoted field\r\n" if i % 3 else f'say ""{i}""\n' for i in range(20000)) + '"\n')
    for i in range(3000, 9000):
        out.write(f'r{i},"x\ny {i}"\n' if i % 4 == 0 else f"r{i},row {i}\n")
PY
expected "$work/long.csv" >"$work/long.expected"
for jobs in 1 8; do
  expect "a quoted field over many parts, $jobs job(s): every row as Python's csv reads it" "" \
    "$(cmp <(apply "$work/long.csv" -j $jobs -f 'same=[text]') "$work/long.expected" 2>&1)"
done

# CR LF and CR alone: the line ends are kept (the first record's), and a CR at the end of
# a chunk is not taken for a lone CR before its LF arrives.
make "$work/crlf.csv" crlf 40000
expect "CR LF line ends over many chunks: kept, rows unchanged" "" \
  "$(cmp <(apply "$work/crlf.csv" -j 8 -f 'same=[text]' | tr -d '\r') <(tr -d '\r' <"$work/crlf.csv" | {
       "$python" -c 'import csv,sys; r=list(csv.reader(sys.stdin)); w=csv.writer(sys.stdout,lineterminator="\n"); w.writerow(r[0]+["same"]); [w.writerow(x+[x[1]]) for x in r[1:]]'; }) 2>&1)"
expect "CR LF line ends: every output line ends in CR LF" 0 "$(apply "$work/crlf.csv" -j 8 -f 'same=[text]' | grep -vc $'\r$')"
make "$work/cr.csv" cr 40000
expect "CR line ends over many chunks: the same rows as one job gives" "" \
  "$(cmp <(apply "$work/cr.csv" -j 1 -f 'n=lvGETWORD([id], 1)') <(cat "$work/cr.csv" | apply -j 8 -f 'n=lvGETWORD([id], 1)') 2>&1)"

# Messages: the line counts every line before it, those inside quoted fields too.
bad_line() {  # FILE ROW_ID: the line where the record of that id starts
  "$python" - "$1" "$2" <<'PY'
import sys
import re
data = open(sys.argv[1], "rb").read()
print(data[: re.search(b"\n" + sys.argv[2].encode() + b"[,\n]", data).start()].count(b"\n") + 2)
PY
}
make "$work/late.csv" lf 40000
sed -i 's/^r33333,\(.*\)$/r33333,bad"quote/' "$work/late.csv"
line=$(bad_line "$work/late.csv" r33333)
for source in file pipe; do
  for jobs in 1 8; do
    if [ $source = file ]; then message=$(apply "$work/late.csv" -j $jobs -f 'w=[id]' 2>&1 >/dev/null)
    else message=$(cat "$work/late.csv" | apply -j $jobs -f 'w=[id]' 2>&1 >/dev/null); fi
    expect "a stray quote far into the input ($source, $jobs jobs): its line and column" \
      "lorvane apply: $([ $source = file ] && echo "$work/late.csv" || echo "standard input"), line $line, column B (text): a quote inside a field that does not start with one (quote the whole field and write the quote twice)" \
      "$message"
  done
done
expect "the rows before the stray quote are written, in order" "r33332" \
  "$(apply "$work/late.csv" -j 8 -f 'w=[id]' 2>/dev/null | tail -1 | cut -d, -f1)"

make "$work/short.csv" lf 40000
sed -i 's/^r22222,.*$/r22222/' "$work/short.csv"
expect "a short row far into the input: its line" \
  "lorvane apply: $work/short.csv, line $(bad_line "$work/short.csv" r22222): 1 field where the header has 2" \
  "$(apply "$work/short.csv" -j 8 -f 'w=[id]' 2>&1 >/dev/null)"

make "$work/bytes.csv" lf 40000
sed -i 's/^r31111,.*$/r31111,bad \xff byte/; s/^r35555,.*$/r35555,later \xfe one/' "$work/bytes.csv"
expect "the first field that is not UTF-8, far into the input: warned of at its line" \
  "lorvane apply: warning: standard input, line $(bad_line "$work/bytes.csv" r31111), column B (text): bytes that are not UTF-8, each read as U+FFFD where the field is read as text (the first such field; there may be more)" \
  "$(cat "$work/bytes.csv" | apply -j 8 -f 'w=[id]' 2>&1 >/dev/null)"
expect "the first field that is not UTF-8, far into a file: warned of at its line" \
  "lorvane apply: warning: $work/bytes.csv, line $(bad_line "$work/bytes.csv" r31111), column B (text): bytes that are not UTF-8, each read as U+FFFD where the field is read as text (the first such field; there may be more)" \
  "$(apply "$work/bytes.csv" -j 8 -f 'w=[id]' 2>&1 >/dev/null)"

# A failed call: the first in input order is reported, by its line. The texts have no
# space but in two rows far into the input (a space makes the search give an Array,
# which lvREVERSE refuses); quoted ones before them hold line breaks.
"$python" - "$work/calls.csv" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as out:
    out.write("id,text\n")
    for i in range(40000):
        text = f'"one\ntwo\r\n{i}"' if i % 5 == 0 else ("two words" if i in (30001, 30002) else f"word{i}")
        out.write(f"r{i},{text}\n")
PY
expect "the first failed call far into the input: its line" \
  "lorvane apply: 2 cells show #VALUE! because their calls failed; the first: line $(bad_line "$work/calls.csv" r30001), --formula w: Type mismatch: an array where a single value belongs (error 13)" \
  "$(apply "$work/calls.csv" -j 8 -f 'w=lvREVERSE(lvSEARCH([text], " ", , 11))' 2>&1 >/dev/null)"
finish

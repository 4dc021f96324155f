#!/usr/bin/env bash
# `--output` of `lorvane apply` and `lorvane match` onto each kind of path: a regular file
# is replaced whole, through a symbolic link when the path is one (the link stays a link);
# a device or a FIFO is written in place and stays what it was; a write error there
# (ENOSPC) is exit status 4 with the path and the reason. The devices and the FIFO are
# made here, in this test's own folder.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"
samples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../samples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The two commands, each with the output it gives on standard output.
run_apply() { "$lorvane" apply --no-progress "$samples/people.csv" -f 'w=lvGETWORD([name], 1)' --keep '' "$@"; }
run_match() { "$lorvane" match --no-progress "$samples/orders.csv" "$samples/companies.csv" --on customer=company "$@"; }

# The kind of file at a path, as find names it: f file, l link, p FIFO, c character device.
kind() { find "$1" -maxdepth 0 -printf '%y'; }

devices=yes
mknod "$work/probe" c 1 3 2>/dev/null && [ -c "$work/probe" ] && echo x >"$work/probe" 2>/dev/null || devices=no
rm -f "$work/probe"
[ "$devices" = yes ] || echo "note: mknod is not allowed here (needs CAP_MKNOD); the device cases are left out"

for command in apply match; do
  expected=$("run_$command")
  dir="$work/$command"
  mkdir -p "$dir/other"

  # A regular file: replaced, with its mode kept.
  echo old >"$dir/plain.csv"
  chmod 640 "$dir/plain.csv"
  "run_$command" -o "$dir/plain.csv"
  expect "$command: a regular file gets the output" "$expected" "$(cat "$dir/plain.csv")"
  expect "$command: its mode is kept" "640 f" "$(stat -c %a "$dir/plain.csv") $(kind "$dir/plain.csv")"

  # Links: absolute, relative from another folder, and to a file not yet there.
  echo old >"$dir/other/target.csv"
  ln -s "$dir/other/target.csv" "$dir/absolute.csv"
  ln -s other/target2.csv "$dir/relative.csv"
  echo old >"$dir/other/target2.csv"
  ln -s "$dir/other/later.csv" "$dir/dangling.csv"
  for link in absolute:target relative:target2 dangling:later; do
    "run_$command" -o "$dir/${link%%:*}.csv"
    expect "$command: the target of the ${link%%:*} link gets the output" "$expected" "$(cat "$dir/other/${link#*:}.csv")"
    expect "$command: the ${link%%:*} link stays a link, its target a file" "l f" \
      "$(kind "$dir/${link%%:*}.csv") $(kind "$dir/other/${link#*:}.csv")"
  done
  expect "$command: no temporary file is left beside the targets" "" \
    "$(find "$dir" -name '.*' -newer "$dir/plain.csv" -print)"

  # A FIFO: written in place to the reader at its other end.
  mkfifo "$dir/fifo"
  cat "$dir/fifo" >"$dir/from-fifo" &
  reader=$!
  "run_$command" -o "$dir/fifo"
  status=$?
  wait "$reader"
  expect "$command: a FIFO's reader gets the output, exit 0" "0 $expected" "$status $(cat "$dir/from-fifo")"
  expect "$command: the FIFO stays a FIFO" "p" "$(kind "$dir/fifo")"

  if [ "$devices" = yes ]; then
    mknod "$dir/null" c 1 3
    mknod "$dir/full" c 1 7
    "run_$command" -o "$dir/null"
    expect "$command: the null device: exit 0, still a device" "0 c" "$? $(kind "$dir/null")"
    message=$("run_$command" -o "$dir/full" 2>&1 >/dev/null)
    expect "$command: the full device: exit 4, still a device" "4 c" "$? $(kind "$dir/full")"
    expect "$command: the message names the path and the reason" \
      "lorvane $command: $dir/full: cannot write the output: No space left on device" "$message"
  fi

  # Paths that cannot take the output: nothing is written, exit 4, a message naming them.
  ln -s "$dir/loop2" "$dir/loop1"
  ln -s "$dir/loop1" "$dir/loop2"
  for bad in "$dir/other:is a folder" "$dir/loop1:Too many levels of symbolic links" \
    "$dir/missing/out.csv:No such file or directory"; do
    message=$("run_$command" -o "${bad%%:*}" 2>&1 >/dev/null)
    status=$?
    case "$message" in
      *"${bad%%:*}"*"${bad#*:}"*) named=yes ;;
      *) named="no: $message" ;;
    esac
    label=${bad%%:*}
    expect "$command: -o ${label#"$dir"/}: exit 4, the path and '${bad#*:}' named" "4 yes" "$status $named"
  done
done

# /dev/stdout is whatever standard output is: a pipe is written in place, a file replaced.
expect "apply: -o /dev/stdout into a pipe" "$(run_apply)" "$(run_apply -o /dev/stdout | cat)"
run_apply -o /dev/stdout >"$work/stdout.csv"
expect "apply: -o /dev/stdout onto a file" "0 $(run_apply)" "$? $(cat "$work/stdout.csv")"

# A run that fails on its input says that a replaced file is left as it was, but does
# not claim it of a FIFO, which has had what was written before the failure.
mkfifo "$work/fifo"
printf 'name\n"open\n' >"$work/bad.csv"
echo old >"$work/kept.csv"
message=$("$lorvane" apply --no-progress "$work/bad.csv" -f 'w=[name]' -o "$work/kept.csv" 2>&1)
expect "apply: a failed run leaves a file as it was, and says so" "4 old yes" \
  "$? $(cat "$work/kept.csv") $(grep -q "$work/kept.csv is left as it was" <<<"$message" && echo yes)"
cat "$work/fifo" >/dev/null &
reader=$!
message=$("$lorvane" apply --no-progress "$work/bad.csv" -f 'w=[name]' -o "$work/fifo" 2>&1)
status=$?
wait "$reader"
expect "apply: ... and makes no such claim of a FIFO" "4 no" \
  "$status $(grep -q "left as it was" <<<"$message" && echo yes || echo no)"
finish

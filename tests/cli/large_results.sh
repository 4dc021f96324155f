#!/usr/bin/env bash
# A list result too large to write is refused with a failure that says so, quickly, and
# the session goes on with the next line.
source "$(dirname "$0")/helpers.bash"

words=$(printf 'w %.0s' $(seq 5000))
answers=$(call "{\"fn\":\"lvSEARCH\",\"args\":[\"$words\",\" \",true,18]}" \
               '{"fn":"lvSEARCH","args":["a b",", ",true,18]}' \
               '{"fn":"lvSEARCH","args":["a b"," ",true,18]}')
# The message names what the answering host does with a result (the command line
# writes it, the Windows component gives it back); the rest is the same for every host.
first=$(sed -n 1p <<<"$answers" | sed -e 's/"args":.*//' \
  -e 's/more than \(the command line writes\|the component gives back\) (/more than HOST (/')
expect "a list of 5,001 pieces is refused" \
  '{"ok":false,"error":{"code":7,"message":"The result has 25010001 cells, more than HOST (16777216)"},' \
  "$first"
expect "the next call is answered" '{"ok":true,"result":{"matrix":[["a","b"],["b",null]]},"args":["a b"," ",true,18,"","",0,0,false,"#VALUE!"]}' \
  "$(sed -n 3p <<<"$answers")"

"$lorvane" eval "=lvSEARCH(\"$words\", \" \", TRUE, 18)" >/dev/null 2>/tmp/lorvane-large-$$.err
status=$?
expect "eval refuses it with exit status 1" "1" "$status"
expect "eval says why" "lorvane eval: The result has 25010001 cells, more than the command line writes (16777216) (error 7)" \
  "$(cat /tmp/lorvane-large-$$.err)"
rm -f /tmp/lorvane-large-$$.err
finish

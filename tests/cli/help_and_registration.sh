#!/usr/bin/env bash
# The help path, the About box and the Insert Function registration as the command line
# shows them.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"

listing=$("$lorvane" functions --registered)
expect "one category, then 23 registered functions" "lorvane 23" \
  "$(head -n 1 <<<"$listing") $(grep -c $'^\t' <<<"$listing")"
expect "rows in table order, first" $'\t'"'lorvane.xla'!lvSEARCH"$'\t'"Extremely versatile and flexible text search." \
  "$(sed -n 2p <<<"$listing")"
expect "rows in table order, last" "'lorvane.xla'!More_Information" "$(tail -n 1 <<<"$listing" | cut -f2)"

help=$(call '{"fn":"lvHelpfilePath","args":[]}' | sed -n 's/.*"result":"\([^"]*\)".*/\1/p')
# A Windows component under Wine gives a Windows path (JSON-escaped): its Linux file.
if [[ $help =~ ^[A-Za-z]:\\ ]]; then help=$(winepath -u "${help//\\\\/\\}" 2>/dev/null); fi
expect "the help file lies beside the library and exists" "yes" "$([ -f "$help" ] && echo yes || echo "no: $help")"

about=$(call '{"fn":"lvABOUT","args":[]}')
expect "lvABOUT fails without a window toolkit" "no" "$(grep -q '"ok":true' <<<"$about" && echo yes || echo no)"
expect "and says so" "yes" "$(grep -qi 'window toolkit' <<<"$about" && echo yes || echo "no: $about")"
finish

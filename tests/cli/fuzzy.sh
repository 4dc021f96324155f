#!/usr/bin/env bash
# The fuzzy comparison functions through `lorvane call` and `lorvane eval`.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"

M='{"missing":true}'
expect "lvFUZZYCOMPARE gives the common text" "{\"ok\":true,\"result\":\"CT\",\"args\":[\"CAT\",\"ACT\",$M,$M,$M,$M]}" \
  "$(call '{"fn":"lvFUZZYCOMPARE","args":["CAT","ACT"]}')"
expect "lvFUZZYCOMPARE return type 3 with the out-of-order passes" \
  "{\"ok\":true,\"result\":0.578125,\"args\":[\"RAT\",\"STAR\",3,$M,$M,$M]}" \
  "$(call '{"fn":"lvFUZZYCOMPARE","args":["RAT","STAR",3]}')"
expect "lvFUZZYCOMPARE return type 2 rounds halves to even" \
  "{\"ok\":true,\"result\":1,\"args\":[\"RAT\",\"STAR\",2.5,$M,$M,$M]}" \
  "$(call '{"fn":"lvFUZZYCOMPARE","args":["RAT","STAR",2.5]}')"
expect "lvFUZZYCOMPARE gives -1 for a return type that is no number" \
  "{\"ok\":true,\"result\":-1,\"args\":[\"RAT\",\"STAR\",\"abc\",$M,$M,$M]}" \
  "$(call '{"fn":"lvFUZZYCOMPARE","args":["RAT","STAR","abc"]}')"
expect "lvFUZZYCOMPARE_Function fails instead" '"ok":false' \
  "$(call '{"fn":"lvFUZZYCOMPARE_Function","args":["RAT","STAR","abc"]}' | grep -o '"ok":false')"
expect "an empty text and the score relative to it" \
  "{\"ok\":true,\"result\":{\"number\":\"nan\"},\"args\":[\"\",\"abc\",4,$M,$M,$M]}" \
  "$(call '{"fn":"lvFUZZYCOMPARE","args":["","abc",4]}')"
expect "lvISFUZZYMATCH writes back the minimum" \
  "{\"ok\":true,\"result\":false,\"args\":[\"RAT\",\"STAR\",$M,0.666666666666666,$M,$M,$M]}" \
  "$(call '{"fn":"lvISFUZZYMATCH","args":["RAT","STAR"]}')"
expect "lvISFUZZYMATCH on the score relative to the shorter text" \
  "{\"ok\":true,\"result\":true,\"args\":[\"RAT\",\"STAR\",$M,0.666666666666666,2,$M,$M]}" \
  "$(call '{"fn":"lvISFUZZYMATCH","args":["RAT","STAR",{"missing":true},{"missing":true},2]}')"
expect "lvISFUZZYMATCH gives positive infinity on failure" \
  "{\"ok\":true,\"result\":{\"number\":\"inf\"},\"args\":[{\"error\":2042},\"STAR\",$M,0.666666666666666,$M,$M,$M]}" \
  "$(call '{"fn":"lvISFUZZYMATCH","args":[{"error":2042},"STAR"]}')"
expect "lvFUZZYLOOKUP writes back its defaults" '{"ok":true,"result":"SMITH","args":["Smith",{"array":["Jones","Smyth","SMITH"]},1,1]}' \
  "$(call '{"fn":"lvFUZZYLOOKUP","args":["Smith",{"array":["Jones","Smyth","SMITH"]}]}')"
expect "lvFUZZYLOOKUP without a match gives #N/A" '{"ok":true,"result":{"error":2042},"args":["q","b",1,1]}' \
  "$(call '{"fn":"lvFUZZYLOOKUP","args":["q","b"]}')"
expect "lvFUZZYVLOOKUP over a range" \
  '{"ok":true,"result":2,"args":["Smith",{"range":[["Jones",1],["Smyth",2]]},2,1,0.666666666666666,1]}' \
  "$(call '{"fn":"lvFUZZYVLOOKUP","args":["Smith",{"range":[["Jones",1],["Smyth",2]]},2]}')"
expect "lvFUZZYVLOOKUP gives the trap's text for a column outside the table" \
  '{"ok":true,"result":"#VALUE!","args":["Smith",{"matrix":[["Jones",1]]},3,1,'"$M"','"$M"']}' \
  "$(call '{"fn":"lvFUZZYVLOOKUP","args":["Smith",{"matrix":[["Jones",1]]},3]}')"

expect "eval lvFUZZYLOOKUP, the second best" Smyth "$("$lorvane" eval '=lvFUZZYLOOKUP("Smith", {"Jones";"Smyth";"SMITH"}, , 2)')"
expect "eval lvFUZZYVLOOKUP" 2 "$("$lorvane" eval '=lvFUZZYVLOOKUP("Smith", {"Jones",1;"Smyth",2}, 2)')"
expect "eval lvFUZZYVLOOKUP below the minimum" "#N/A" "$("$lorvane" eval '=lvFUZZYVLOOKUP("Smith", {"Jones",1;"Smyth",2}, 2, , 0.9)')"
expect "apply the lookups with array constants" "$(printf 'name,best,row\nSmith,SMITH,2\nJonas,Jones,1\nzzz,#N/A,#N/A')" \
  "$(printf 'name\nSmith\nJonas\nzzz\n' | "$lorvane" apply --no-progress -f 'best=lvFUZZYLOOKUP([name], {"Jones";"Smyth";"SMITH"})' \
    -f 'row=lvFUZZYVLOOKUP([name], {"Jones",1;"Smyth",2}, 2)')"
expect "eval lvFUZZYCOMPARE without case" SMTH "$("$lorvane" eval '=lvFUZZYCOMPARE("Smith","SMYTHE",1,FALSE)')"
expect "eval lvFUZZYCOMPARE, 'TEA' and 'EAT'" T "$("$lorvane" eval '=lvFUZZYCOMPARE("TEA","EAT")')"
expect "eval lvISFUZZYMATCH with omitted arguments" TRUE "$("$lorvane" eval '=lvISFUZZYMATCH("RAT","STAR",,,2)')"
expect "eval lvISFUZZYMATCH, a text minimum" FALSE "$("$lorvane" eval '=lvISFUZZYMATCH("abc","abc",,"0.5")')"
expect "eval lvFUZZYCOMPARE on texts that share nothing, 20,000 units each" 0 \
  "$("$lorvane" eval "=lvFUZZYCOMPARE(\"$(printf 'a%.0s' {1..20000})\",\"$(printf 'b%.0s' {1..20000})\",2)")"
finish

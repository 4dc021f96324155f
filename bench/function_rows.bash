# The function rows of bench/apply_bench.sh (sourced by it, after its own rows): each
# function family in more than one shape of its arguments, on a file of names in two
# short columns, one job held to one core and all jobs. Each row prints lorvane's time,
# its ratio to the copied cell's (`[name]`, the pass alone: a function should cost at
# most a few times it), and, where a one-core tool does the same work, that tool's time
# over lorvane's (1.00 or more: lorvane is at least as fast).
#
# Needs from apply_bench.sh: $lorvane $python $work $rows $jobs $names (the names file, which
# its CSV-pass rows use too), median_seconds, one_core. FUNCTION_ROWS=REGEX (an extended
# regular expression) keeps only the rows whose formula it matches (the copied cell is
# always timed, as every row's /cell needs it).

# lorvane_formula JOBS FORMULA: the formula's column alone.
lorvane_formula() { "$lorvane" apply "$names" --no-progress -j "$1" -f "r=$2" --keep ''; }
# The peers: a mawk program on each line past the header, sed or rev on the first column.
peer_awk() { mawk -F, "NR > 1 { $1 }" "$names"; }
peer_sed() { tail -n +2 "$names" | cut -d, -f1 | sed -E "$1"; }
peer_rev() { tail -n +2 "$names" | cut -d, -f1 | rev; }

printf '\nfunction rows: %s rows of names, median of %s run(s); ratio to the copied cell, and peer/lorvane\n' \
  "$rows" "$runs"
printf '%-62s %9s %9s %7s  %-34s %9s %7s\n' formula "1 job" "$jobs jobs" "/cell" peer "peer" ratio

copied_cell=$(median_seconds one_core lorvane_formula 1 '[name]')

# function_row FORMULA [PEER_NAME PEER_FUNCTION ARGUMENT]
function_row() {
  local one all peer_seconds="" ratio="" cell_ratio
  if [ -n "${FUNCTION_ROWS:-}" ] && ! grep -qE -- "$FUNCTION_ROWS" <<<"$1"; then return 0; fi
  one=$(median_seconds one_core lorvane_formula 1 "$1")
  all=$(median_seconds lorvane_formula "$jobs" "$1")
  cell_ratio=$(echo "$one / $copied_cell" | bc -l)
  if [ $# -ge 3 ]; then
    peer_seconds=$(median_seconds one_core "$3" ${4+"$4"})
    ratio=$(printf '%.2f' "$(echo "$peer_seconds / $one" | bc -l)")
    peer_seconds=$(printf '%.3fs' "$peer_seconds")
  fi
  printf '%-62s %8.3fs %8.3fs %7.2f  %-34s %9s %7s\n' "$1" "$one" "$all" "$cell_ratio" "${2:-}" "$peer_seconds" "$ratio"
}

function_row '[name]'
function_row '"x"' "mawk print" peer_awk 'print "x"'
# Filters
function_row 'lvEXCLUDE([name], "a")' "mawk gsub" peer_awk 'gsub(/a/, "", $1); print $1'
function_row 'lvEXCLUDE([name], "a","e","i","o","u","A","E","I","O","U")' "mawk gsub" peer_awk \
  'gsub(/[aeiouAEIOU]/, "", $1); print $1'
function_row 'lvEXCLUDE([name], "Smith", "Jones", " ")' "mawk gsub" peer_awk 'gsub(/Smith|Jones| /, "", $1); print $1'
function_row 'lvEXTRACT([name], "a", "n")' "mawk gsub" peer_awk 'gsub(/[^an]/, "", $1); print $1'
function_row 'lvEXTRACTNUM([other], "0","1","2","3","4","5","6","7","8","9")' "mawk gsub" peer_awk \
  'gsub(/[^0-9]/, "", $2); print $2'
function_row 'lvEXCLUDENOTNUM([other], "9")' "mawk gsub" peer_awk 'gsub(/[^0-8]/, "", $2); print $2'
# A list element from another column: the items' automaton is built for every row.
function_row 'lvEXCLUDE([name], [other])'
function_row 'lvEXTRACT([name], [other], "a")'
# The same from a nested call, several varying elements, words, units beyond ASCII, and a
# list long enough for the automaton.
function_row 'lvEXCLUDE([name], lvMIDR([other], 1, 1))'
function_row 'lvEXCLUDE([name], [other], lvMIDR([name], 1, 2))'
function_row 'lvEXTRACT([name], "Smith", "Jones", "an")'
function_row 'lvEXCLUDE([name], "ö", "Jö", "é")'
function_row 'lvEXCLUDE([name], "Smith","Jones","Garcia","Wei","Tanaka","Okafor","Muller","Rossi","Dubois","Silva")'
# Regular expressions and the criteria functions
function_row 'lvREGEX([name], "[0-9]+", , "#", -1, [name])' "sed -E s/[0-9]+/#/g" peer_sed 's/[0-9]+/#/g'
function_row 'lvREGEX([other], "[0-9]+", , "#", -1)' "sed -E s/[0-9]+/#/g" peer_sed 's/[0-9]+/#/g'
function_row 'lvREGEX([name], "^(\w+) (\w+)", , "$2, $1")' "sed -E s/^(\w+) (\w+)/.../" peer_sed \
  's/^(\w+) (\w+)/\2, \1/'
function_row 'lvREGEX([name], "o", FALSE)' "mawk index of tolower" peer_awk 'print index(tolower($1), "o")'
function_row 'lvREGEX([name], "\d+", , , 4)' "mawk gsub count" peer_awk 'print gsub(/[0-9]+/, "&", $1)'
function_row 'lvREGEX([name], "(\w+)$", , , 3)' "mawk split" peer_awk 'n = split($1, w, " "); print w[n]'
function_row 'lvREGEX([name], "\w+", , , 7)'
function_row 'lvREGEX([name], "(\w)\w*", , "$1.", -1)' "sed -E s/(\w)\w*/\1./g" peer_sed 's/(\w)\w*/\1./g'
function_row 'lvREPLACE([name], " ", "_", , -1)' "sed s/ /_/g" peer_sed 's/ /_/g'
# Patterns that match one unit of a set, many matches a cell
function_row 'lvREGEX([name], "[aeiou]", , "", -1)' "sed s/[aeiou]//g" peer_sed 's/[aeiou]//g'
function_row 'lvREGEX([other], "\d", , "#", -1)' "sed -E s/[0-9]/#/g" peer_sed 's/[0-9]/#/g'
function_row 'lvREGEX([name], "[^a-z]", FALSE, "", -1)' "sed s/[^a-zA-Z]//g" peer_sed 's/[^a-zA-Z]//g'
function_row 'lvREPLACE([name], "?", "#", , -1)' "sed s/./#/g" peer_sed 's/./#/g'
function_row 'lvCOUNTINCELL([name], "?")' "mawk length" peer_awk 'print length($1)'
function_row 'lvGETWORD([name], 1, , , TRUE)' "mawk split" peer_awk 'n = split($1, w, " "); print w[n]'
function_row 'lvSEARCH([name], "son", FALSE, , , , , , , 0)' "mawk index of tolower" peer_awk \
  'print index(tolower($1), "son")'
# Right to left
function_row 'lvSUBSTITUTER([name], " ", "_")' "sed s/ /_/g" peer_sed 's/ /_/g'
function_row 'lvSUBSTITUTER([name], "a", "", 1)'
function_row 'lvFINDR(" ", [name])'
function_row 'lvSEARCHR("s*h", [name], 2)'
function_row 'lvSEARCHR("son", [name])'
function_row 'lvFINDR("n", [name], 3)'
function_row 'lvREPLACER([other], 1, 2, "##")'
function_row 'lvMIDR([name], 2, 3)'
function_row 'lvREVERSE([name])' "rev" peer_rev
# Formulas and ordinals
function_row 'lvST([other])'
function_row 'lvST([other], TRUE, TRUE)'
function_row 'lvCONCATULA("1+2")' "mawk print" peer_awk 'print 1 + 2'
function_row 'lvCONCATULA([other])'
# Fuzzy comparisons (held to their own peer in the rows of apply_bench.sh)
function_row 'lvISFUZZYMATCH([name], [other])'
function_row 'lvFUZZYCOMPARE([name], "John Smith", 5)'
function_row 'lvFUZZYLOOKUP([name], {"Anna Smith", "John Jones", "Mia Wei"}, 2)'
# Two references: calls whose arguments vary in more than one place
function_row 'lvREGEX([name], "[0-9]+", , "#", -1, [other])'
function_row 'lvREGEX([name], "n+", , [other], -1)'
function_row 'lvREGEX([name], [other])'
function_row 'lvREGEX([other], [name], FALSE, "<$&>", -1)'
function_row 'lvFINDR([other], [name])'
function_row 'lvSEARCHR([other], [name], 2)'
function_row 'lvSUBSTITUTER([name], [other], "x")'
function_row 'lvSUBSTITUTER([name], " ", [other])'
function_row 'lvREPLACER([name], 2, 1, [other])'
function_row 'lvMIDR([name], 2, lvFINDR(" ", [name]))'
function_row 'lvMIDR([name], lvFINDR(" ", [name]), 2)'
function_row 'lvFINDR(lvGETWORD([other], 1), [name])'
function_row 'lvSEARCHR(lvGETWORD([other], 1), [name])'
function_row 'lvREPLACER([name], lvFINDR(" ", [name]), 1, "_")'
function_row 'lvMIDR([other], 1, lvFINDR(" ", [other]))'
function_row 'lvEXCLUDE([name], [other])'
function_row 'lvSEARCH([other], [name])'
function_row 'lvSEARCH([other], [name], FALSE)'
function_row 'lvCOUNTINCELL([other], [name])' "mawk index loop" peer_awk \
  's = $2; n = 0; while ((i = index(s, $1)) > 0) { n++; s = substr(s, i + length($1)) } print n'
function_row 'lvCOUNTINCELL([name], lvGETWORD([other], 1))' "mawk split, index loop" peer_awk \
  'split($2, w, " "); s = $1; n = 0; while ((i = index(s, w[1])) > 0) { n++; s = substr(s, i + length(w[1])) } print n'
function_row 'lvREPLACE([other], [name], "#", , -1)'
function_row 'lvREPLACE([name], lvGETWORD([other], 1), "#", , -1)' "mawk split, gsub" peer_awk \
  'split($2, w, " "); if (gsub(w[1], "#", $1) == 0) $1 = "#VALUE!"; print $1'
function_row 'lvGETWORD([name], 2, lvMIDR([name], 4, 1))'
function_row 'lvREPLACE([name], "a", [other])'
function_row 'lvSEARCH([name], lvMIDR([name], 2, 2), FALSE, 3)'
function_row 'lvCOUNTINCELL([name], lvMIDR([name], 1, 1), FALSE)'
function_row 'lvSEARCH("Anna Smith 12 Jones", [name])'
function_row 'lvGETWORD("a b c", 2, [name])'
function_row 'lvFUZZYCOMPARE([other], [name])'

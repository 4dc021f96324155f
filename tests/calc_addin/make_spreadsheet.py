#!/usr/bin/env python3
"""Writes functions.fods, the spreadsheet of the add-in's end-to-end test.

Every function of the method table appears in at least one formula, with blank cells,
text cells, number cells, multi-cell ranges, array constants and omitted arguments among
the inputs. Each formula cell is stored with the cached text "stale", so a test that
finds "stale" after recalculation knows that the add-in did not run.

Columns of the sheet Cases: A the case, B the formula, C the expected value, D how to
compare it (text, number, blank, endswith, error: any error cell, error code: that
error number). The inputs stand in column F of the same
sheet. The end-to-end test writes it afresh for every run (so the version it expects is
the project's own); run this script to write a copy for opening by hand:

    make_spreadsheet.py [PATH]        (default: functions.fods in the current folder)
"""
import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from project_version import project_version  # noqa: E402

P = "ORG.LORVANE.CALC.LORVANE."
VERSION = project_version()

# Inputs, column F, rows 1 to 11 (F3 stays blank; F5:G6 is a block of four cells; F9:G11 names
# and numbers for the lookups).
INPUTS = {
    (1, "F"): ("string", "one two three"),
    (2, "F"): ("float", "1.5"),
    (4, "F"): ("string", "a-b-c"),
    (5, "F"): ("string", "Hello"),
    (5, "G"): ("string", "l"),
    (6, "F"): ("string", "o"),
    (7, "F"): ("string", "Total: (45.10)"),
    (8, "F"): ("float", "1231"),
    (9, "F"): ("string", "Jones"),
    (9, "G"): ("float", "1"),
    (10, "F"): ("string", "Smyth"),
    (10, "G"): ("float", "2"),
    (11, "F"): ("string", "SMITH"),
}

# (case, formula in OpenFormula syntax without the prefix, expected, comparison)
CASES = [
    ("lvTEST", "LVTEST()", "Welcome to lorvane %s!" % VERSION, "text"),
    ("lvVERSION", "LVVERSION()", VERSION, "text"),
    ("lvHelpfilePath", "LVHELPFILEPATH()", "lorvane-functions.html", "endswith"),
    ("lvABOUT headless", "LVABOUT()", "", "blank"),
    ("lvSEARCH text cell", "LVSEARCH([.F1];\" \")", "4", "number"),
    ("lvSEARCH count, omitted argument", "LVSEARCH([.F1];\" \";;9)", "2", "number"),
    ("lvSEARCH from the right", "LVSEARCH([.F1];\" \";;5;;;;;1)", "three", "text"),
    ("lvSEARCH not found", "LVSEARCH([.F1];\"x\";;;;;;;;0)", "0", "number"),
    ("lvSEARCH not found default", "LVSEARCH([.F1];\"x\")", "#VALUE!", "text"),
    ("lvSEARCH list down", "INDEX(LVSEARCH([.F1];\" \";;11);2;1)", "8", "text"),
    ("lvSEARCH list, empty cell", "INDEX(LVSEARCH([.F1];\" \";;11);2;2)", "", "blank"),
    ("lvSEARCH number cell", "LVSEARCH([.F2];\".\")", "2", "number"),
    ("lvREPLACE first", "LVREPLACE([.F4];\"-\";\"+\")", "a+b-c", "text"),
    ("lvREPLACE all with -1", "LVREPLACE([.F4];\"-\";\"+\";;-1)", "a+b+c", "text"),
    ("lvREPLACE TRUE arrives as 1", "LVREPLACE([.F4];\"-\";\"+\";;TRUE())", "a+b-c", "text"),
    ("lvREPLACE blank replacement", "LVREPLACE([.F4];\"-\";[.F3:.F3];;-1)", "abc", "text"),
    ("lvCOUNTINCELL", "LVCOUNTINCELL([.F4];\"-\")", "2", "number"),
    ("lvCOUNTINCELL range of four cells", "LVCOUNTINCELL([.F5:.G6];\"l\")", "0", "number"),
    ("lvGETWORD", "LVGETWORD([.F1];2)", "two", "text"),
    ("lvGETWORD from the right", "LVGETWORD([.F1];1;;;1)", "three", "text"),
    ("lvST", "LVST(22)", "22nd", "text"),
    ("lvST upper, alone", "LVST(22;1;1)", "ND", "text"),
    ("lvCONCATULA", "LVCONCATULA(\"=2+3\")", "5", "number"),
    ("lvCONCATULA comparison as 1", "LVCONCATULA(\"5>=3\")", "1", "number"),
    ("lvFUZZYLOOKUP range", "LVFUZZYLOOKUP(\"Smith\";[.F9:.F11])", "SMITH", "text"),
    ("lvFUZZYLOOKUP second best", "LVFUZZYLOOKUP(\"Smith\";[.F9:.F11];;2)", "Smyth", "text"),
    # The tables are declared as cell ranges, where Calc takes a reference only: it refuses
    # an array constant or a single value itself, before the add-in is called.
    ("lvFUZZYLOOKUP array constant: Calc's Err:504", "LVFUZZYLOOKUP(\"Smith\";{\"Jones\";\"Smyth\"};2)", "504",
     "error code"),
    ("lvFUZZYLOOKUP a single value as the list: Calc's Err:504", "LVFUZZYLOOKUP(\"Smith\";\"Smyth\")", "504",
     "error code"),
    ("lvFUZZYLOOKUP a single cell as the list", "LVFUZZYLOOKUP(\"Smith\";[.F10])", "Smyth", "text"),
    ("lvFUZZYLOOKUP a reference that a function gives", "LVFUZZYLOOKUP(\"Smith\";OFFSET([.F9];0;0;3;1))", "SMITH",
     "text"),
    ("lvFUZZYVLOOKUP range", "LVFUZZYVLOOKUP(\"Smith\";[.F9:.G10];2)", "2", "number"),
    ("lvFUZZYVLOOKUP array constant of rows: Calc's Err:504",
     "LVFUZZYVLOOKUP(\"Smith\";{\"Jones\";1|\"Smyth\";2};2)", "504", "error code"),
    ("lvFUZZYVLOOKUP a single value as the table: Calc's Err:504", "LVFUZZYVLOOKUP(\"Smith\";\"Smyth\")", "504",
     "error code"),
    ("lvFUZZYVLOOKUP no match: an error cell", "LVFUZZYVLOOKUP(\"Smith\";[.F9:.G10];2;;0.9)", "", "error"),
    ("lvFUZZYCOMPARE common text", "LVFUZZYCOMPARE(\"CAT\";\"ACT\")", "CT", "text"),
    ("lvFUZZYCOMPARE score", "LVFUZZYCOMPARE(\"RAT\";\"STAR\";3)", "0.578125", "number"),
    ("lvFUZZYCOMPARE_Function", "LVFUZZYCOMPARE_FUNCTION(\"BANANA\";\"ANANAS\")", "ANANA", "text"),
    ("lvISFUZZYMATCH", "LVISFUZZYMATCH(\"CAT\";\"ACT\")", "1", "number"),
    ("lvISFUZZYMATCH_Function", "LVISFUZZYMATCH_FUNCTION(\"CAT\";\"DOG\")", "0", "number"),
    ("lvREVERSE", "LVREVERSE(\"abc\")", "cba", "text"),
    ("lvREVERSE number cell", "LVREVERSE([.F2])", "5.1", "text"),
    ("lvREVERSE blank cell as A1:A1", "LVREVERSE([.F3:.F3])", "", "blank"),
    ("lvREVERSE array constant", "LVREVERSE({\"ab\"})", "ba", "text"),
    ("lvFINDR", "LVFINDR(\"b\";\"abcabc\")", "2", "number"),
    ("lvFINDR start", "LVFINDR(\"bc\";\"abcabc\";2)", "4", "number"),
    ("lvFINDR case", "LVFINDR(\"B\";\"abc\")", "#VALUE!", "text"),
    ("lvFINDR number", "LVFINDR(\"2\";[.F8])", "3", "number"),
    ("lvSEARCHR", "LVSEARCHR(\"B\";\"abc\")", "2", "number"),
    ("lvSEARCHR wildcard", "LVSEARCHR(\"a?c\";\"abcaxc\")", "1", "number"),
    ("lvSEARCHR escaped ?", "LVSEARCHR(\"~?\";\"a?b?c\")", "2", "number"),
    ("lvSEARCHR escaped *", "LVSEARCHR(\"~*\";\"a*b*c\")", "2", "number"),
    ("lvREPLACER beyond the text", "LVREPLACER(\"abc\";5;1;\"X\")", "Xabc", "text"),
    ("lvREPLACER", "LVREPLACER(\"abcdef\";2;3;\"XY\")", "abXYf", "text"),
    ("lvMIDR", "LVMIDR(\"abcdef\";2;3)", "cde", "text"),
    ("lvSUBSTITUTER", "LVSUBSTITUTER(\"aaa\";\"aa\";\"X\")", "aX", "text"),
    ("lvSUBSTITUTER instance", "LVSUBSTITUTER(\"a-b-c\";\"-\";\"+\";1)", "a-b+c", "text"),
    ("lvEXCLUDE", "LVEXCLUDE(\"Hello, World\";\"o\";\"l\")", "He, Wrd", "text"),
    ("lvEXCLUDE range", "LVEXCLUDE([.F5:.G6])", "He", "text"),
    ("lvEXCLUDE array constant", "LVEXCLUDE({\"Hello\";\"l\"|\"o\";\"\"})", "He", "text"),
    ("lvEXCLUDENOTNUM", "LVEXCLUDENOTNUM([.F7])", "-45.10", "text"),
    ("lvEXTRACT", "LVEXTRACT(\"Hello, World\";\"o\";\"l\")", "llool", "text"),
    ("lvEXTRACTNUM", "LVEXTRACTNUM(\"Item 7: 3.5 kg\";\"7\")", "73.5", "text"),
    ("lvREGEX", "LVREGEX(\"abbcb\";\"b+\")", "2", "number"),
    ("lvREGEX replace", "LVREGEX(\"abbcb\";\"b+\";;\"X\")", "aXcb", "text"),
    ("lvREGEX tokens", "LVREGEX(\"abbcb\";\"(b+)\";;\"[$1]\";-1)", "a[bb]c[b]", "text"),
]

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"')


def text_cell(text):
    return ('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
            % escape(text))


def input_cell(kind, value):
    if kind == "float":
        return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                '</table:table-cell>' % (value, value))
    return text_cell(value)


def formula_cell(formula):
    return ('<table:table-cell table:formula=%s office:value-type="string" office:string-value="stale">'
            '<text:p>stale</text:p></table:table-cell>' % quoteattr("of:=" + formula))


def write_spreadsheet(path):
    """Writes the spreadsheet of the cases to `path`."""
    rows = [[text_cell(h) for h in ("case", "formula", "expected", "compare")]]
    for case, formula, expected, compare in CASES:
        # Stored formulas name add-in functions by service and interface method name.
        full = formula.replace("LV", P + "LV").replace("_FUNCTION(", "FUNCTION(")
        rows.append([text_cell(case), formula_cell(full), text_cell(expected), text_cell(compare)])
    height = max(len(rows), max(r for r, _ in INPUTS))
    while len(rows) < height:
        rows.append([])
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<office:document %s office:version="1.2" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">' % NS,
           '<office:body><office:spreadsheet><table:table table:name="Cases">']
    for index, cells in enumerate(rows, start=1):
        cells = cells + ['<table:table-cell/>'] * (5 - len(cells))
        for column in "FG":
            cell = INPUTS.get((index, column))
            cells.append(input_cell(*cell) if cell else '<table:table-cell/>')
        out.append('<table:table-row>%s</table:table-row>' % "".join(cells))
    out.append('</table:table></office:spreadsheet></office:body></office:document>')
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    write_spreadsheet(sys.argv[1] if len(sys.argv) > 1 else "functions.fods")

#!/usr/bin/python3
"""The add-in recognises a table that comes again, and never takes a changed one for it.

    changed_table_check.py LORVANE_OXT

A column of =LVFUZZYLOOKUP(A1;B$1:B$4;2) lookups over one table gives the rows of the
best matches; then cells of the table change (a text replaced, a text of equal content
written again, a number in place of a text, a cell cleared) and after each change every
lookup must give what a fresh lookup over the new table gives, as the table written out
as an array constant in the same formula gives it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_session import CalcSession  # noqa: E402

QUERIES = ["Anna Smyth", "Jon Jones", "Mia Wie", "Peter Okafr"]
TABLE = ["Anna Smith", "John Jones", "Mia Wei", "Peter Okafor"]
CHANGES = [
    ("B1", "Peter Okafor"),   # a text replaced: the best row of "Peter Okafr" moves
    ("B4", "Peter Okafor"),   # the same text written again, a new string of Calc's
    ("B2", 42.0),             # a number in place of a text
    ("B3", None),             # a cell cleared
    ("B3", "Mia Wei"),
]


def array_constant(sheet):
    cells = []
    for row in range(4):
        cell = sheet.getCellByPosition(1, row)
        text = cell.getString()
        cells.append('"%s"' % text.replace('"', '""'))
    return "{" + ";".join(cells) + "}"


def main():
    oxt = sys.argv[1]
    session = CalcSession()
    problems = []
    try:
        session.install_extension(oxt)
        session.start()
        doc = session.new_sheet()
        sheet = doc.Sheets.getByIndex(0)
        for row, (query, name) in enumerate(zip(QUERIES, TABLE)):
            sheet.getCellByPosition(0, row).setString(query)
            sheet.getCellByPosition(1, row).setString(name)
            sheet.getCellByPosition(2, row).setFormula("=LVFUZZYLOOKUP(A%d;B$1:B$4;2)" % (row + 1))
        for step, (address, value) in enumerate([(None, None)] + CHANGES):
            if address is not None:
                cell = sheet.getCellRangeByName(address)
                if value is None:
                    cell.setString("")
                elif isinstance(value, float):
                    cell.setValue(value)
                else:
                    cell.setString(value)
            constant = array_constant(sheet)
            for row in range(4):
                sheet.getCellByPosition(3, row).setFormula("=LVFUZZYLOOKUP(A%d;%s;2)" % (row + 1, constant))
            doc.calculateAll()
            for row in range(4):
                got = sheet.getCellByPosition(2, row).getString()
                want = sheet.getCellByPosition(3, row).getString()
                if got != want:
                    problems.append("after change %d, row %d: %r, a fresh lookup gives %r" % (step, row + 1, got, want))
        doc.close(True)
    finally:
        session.close()
    for problem in problems:
        print("changed table: " + problem)
    print("changed table: %s" % ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

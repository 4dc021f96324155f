#!/usr/bin/python3
"""The add-in recognises a table that comes again, and never takes a changed one for it.

    changed_table_check.py LORVANE_OXT

A column of =LVFUZZYLOOKUP(A1;B$1:B$4;2) lookups over one table gives the rows of the
best matches; then cells of the table change (a text replaced, a text of equal content
written again, a number in place of a text, a cell cleared) and after each change every
lookup must give what a fresh lookup over the new table gives: over the table written
out as an array constant in the same formula, and over a copy of it in cells that no
lookup has read before.

Then tables at the very same address but elsewhere: a second sheet of the same document
and a second open document, each holding other names in its own B1:B4, looked up from
the same formulas. Each must give its own table's matches, never the first table's.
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
# The same names in another order: every best row differs from TABLE's.
OTHER_TABLE = ["Peter Okafor", "Mia Wei", "John Jones", "Anna Smith"]


def array_constant(sheet):
    cells = []
    for row in range(4):
        cell = sheet.getCellByPosition(1, row)
        text = cell.getString()
        cells.append('"%s"' % text.replace('"', '""'))
    return "{" + ";".join(cells) + "}"


def fill(sheet, table, reference):
    """Queries in A, the table in B, lookups over `reference` in C."""
    for row, (query, name) in enumerate(zip(QUERIES, table)):
        sheet.getCellByPosition(0, row).setString(query)
        sheet.getCellByPosition(1, row).setString(name)
        sheet.getCellByPosition(2, row).setFormula("=LVFUZZYLOOKUP(A%d;%s;2)" % (row + 1, reference))


class Reference:
    """Fresh lookups to compare with: the table's cells written out as an array constant
    (in column D), and copied to cells that no formula has read before (column F, from
    column E), so that neither can be a table the add-in has seen."""

    def __init__(self):
        self.next_row = 100

    def compare(self, doc, sheet, table_sheet, label, problems):
        constant = array_constant(table_sheet)
        first = self.next_row
        self.next_row += 4
        sheet.getCellRangeByName("E%d:E%d" % (first + 1, first + 4)).setDataArray(
            table_sheet.getCellRangeByName("B1:B4").getDataArray())
        for row in range(4):
            sheet.getCellByPosition(3, row).setFormula("=LVFUZZYLOOKUP(A%d;%s;2)" % (row + 1, constant))
            sheet.getCellByPosition(5, row).setFormula(
                "=LVFUZZYLOOKUP(A%d;E$%d:E$%d;2)" % (row + 1, first + 1, first + 4))
        doc.calculateAll()
        for row in range(4):
            got = sheet.getCellByPosition(2, row).getString()
            for column, what in ((3, "an array constant"), (5, "a fresh copy")):
                want = sheet.getCellByPosition(column, row).getString()
                if got != want:
                    problems.append("%s, row %d: %r, a lookup over %s of the table gives %r" %
                                    (label, row + 1, got, what, want))


def main():
    oxt = sys.argv[1]
    session = CalcSession()
    problems = []
    reference = Reference()
    compare = reference.compare
    try:
        session.install_extension(oxt)
        session.start()
        doc = session.new_sheet()
        sheet = doc.Sheets.getByIndex(0)
        fill(sheet, TABLE, "B$1:B$4")
        for step, (address, value) in enumerate([(None, None)] + CHANGES):
            if address is not None:
                cell = sheet.getCellRangeByName(address)
                if value is None:
                    cell.setString("")
                elif isinstance(value, float):
                    cell.setValue(value)
                else:
                    cell.setString(value)
            compare(doc, sheet, sheet, "after change %d" % step, problems)

        # Another sheet of the same document, its table at the same cells.
        doc.Sheets.insertNewByName("Other", 1)
        other_sheet = doc.Sheets.getByName("Other")
        fill(other_sheet, OTHER_TABLE, "B$1:B$4")
        compare(doc, other_sheet, other_sheet, "another sheet", problems)
        # The first sheet's lookups over the other sheet's cells, by a sheet reference.
        for row in range(4):
            sheet.getCellByPosition(2, row).setFormula("=LVFUZZYLOOKUP(A%d;$Other.B$1:B$4;2)" % (row + 1))
        compare(doc, sheet, other_sheet, "a reference to another sheet", problems)

        # Another document, open beside the first, with its table at the same address.
        second = session.new_sheet()
        second_sheet = second.Sheets.getByIndex(0)
        fill(second_sheet, OTHER_TABLE, "B$1:B$4")
        compare(second, second_sheet, second_sheet, "another document", problems)
        # And the first document again, unchanged meanwhile.
        for row in range(4):
            sheet.getCellByPosition(2, row).setFormula("=LVFUZZYLOOKUP(A%d;B$1:B$4;2)" % (row + 1))
        compare(doc, sheet, sheet, "the first document again", problems)
        second.close(True)
        doc.close(True)
    finally:
        session.close()
    for problem in problems:
        print("changed table: " + problem)
    print("changed table: %s" % ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

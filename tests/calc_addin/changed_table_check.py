#!/usr/bin/python3
"""The add-in keeps a table it has read, and never gives a changed one as it was.

    changed_table_check.py LORVANE_OXT

A column of =LVFUZZYLOOKUP(A1;B$1:B$4;2) lookups over one table gives the rows of the
best matches; then the table changes, and after each change every lookup must give what
a fresh lookup gives over a copy of the table in cells that no lookup has read before,
both as Calc recalculates by itself and after a recalculation of everything:
- cells edited: a text replaced, a text of equal content written again, a number in place
  of a text, a cell cleared; an edit undone;
- a formula cell of the table whose result changes, also with Calc's automatic
  calculation off, and whose result becomes an error value (the lookups then fail); a
  formula of random results, which changes in every recalculation of everything;
- a row inserted inside the table, which moves its cells (the lookups' references grow
  with it, and lookups over the old address see the cells now there), and removed again;
- tables at the very same address elsewhere: a second sheet of the same document, a
  sheet inserted before the first one (and removed again), a second open document, and
  a new document after that one is closed. Each must give its own table's matches.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_session import CalcSession  # noqa: E402
from com.sun.star.sheet import CellFlags  # noqa: E402  (after calc_session, which imports uno)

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
THIRD_TABLE = ["Mia Wei", "Anna Smith", "Peter Okafor", "John Jones"]


def fill(sheet, table, reference):
    """Queries in A, the table in B, lookups over `reference` in C."""
    for row, (query, name) in enumerate(zip(QUERIES, table)):
        sheet.getCellByPosition(0, row).setString(query)
        sheet.getCellByPosition(1, row).setString(name)
        sheet.getCellByPosition(2, row).setFormula("=LVFUZZYLOOKUP(A%d;%s;2)" % (row + 1, reference))


def lookups(sheet, count, reference):
    for row in range(count):
        sheet.getCellByPosition(2, row).setFormula("=LVFUZZYLOOKUP(A%d;%s;2)" % (row + 1, reference))


class Reference:
    """Fresh lookups to compare with: the table's cells copied to cells that no formula
    has read before (column E), looked up from column F."""

    def __init__(self):
        self.next_row = 100

    def copy(self, sheet, cells, column):
        """Lookups in `column` (rows 1 on) over a copy of `cells` in column E."""
        first = self.next_row
        self.next_row += len(cells)
        sheet.getCellRangeByName("E%d:E%d" % (first + 1, first + len(cells))).setDataArray(cells)
        for row in range(len(cells)):
            sheet.getCellByPosition(column, row).setFormula(
                "=LVFUZZYLOOKUP(A%d;E$%d:E$%d;2)" % (row + 1, first + 1, first + len(cells)))
        return [sheet.getCellByPosition(column, row).getString() for row in range(len(cells))]

    def compare(self, doc, sheet, table_sheet, label, problems, count=4, automatic=True):
        if not automatic:
            doc.calculateAll()
            earlier = [sheet.getCellByPosition(2, row).getString() for row in range(count)]
        self.copy(sheet, table_sheet.getCellRangeByName("B1:B%d" % count).getDataArray(), 5)
        # With automatic calculation off, the lookups and the copy are first brought up
        # to date by a recalculation of everything (which is the one that counts); the
        # lookups' results from it must stand the next one.
        passes = ((", all recalculated", True),)
        if automatic:
            passes = (("", False),) + passes
        for how, recalculate in passes:
            if recalculate:
                doc.calculateAll()
            for row in range(count):
                want = sheet.getCellByPosition(5, row).getString()
                got = [sheet.getCellByPosition(2, row).getString()] + ([] if automatic else [earlier[row]])
                for result in got:
                    if result != want:
                        problems.append("%s%s, row %d: %r, a lookup over a fresh copy of the table gives %r" %
                                        (label, how, row + 1, result, want))


def follow_volatile(doc, sheet, reference, problems):
    """B2 names one of two people at random, anew in every recalculation; the lookups must
    follow it within the same recalculation, with automatic calculation on and off."""
    names = ["Peter Okafor", "John Jones"]
    expected = {}
    for k, name in enumerate(names):
        cells = tuple((name if row == 1 else sheet.getCellByPosition(1, row).getString(),) for row in range(4))
        expected[name] = reference.copy(sheet, cells, 6 + k)
    # Only the lookups over the table stay, so that it is the one table they keep.
    sheet.getCellRangeByName("F1:H5").clearContents(CellFlags.FORMULA)
    sheet.getCellRangeByName("B2").setFormula('=IF(RAND()<0.5;"%s";"%s")' % tuple(names))
    for automatic in (True, False):
        doc.enableAutomaticCalculation(automatic)
        for round_ in range(10):
            # An edit elsewhere first, after which the lookups keep the table as it is then.
            sheet.getCellRangeByName("Z1").setValue(round_)
            for how in ("an edit", "a recalculation of everything"):
                if how != "an edit":
                    doc.calculateAll()
                name = sheet.getCellRangeByName("B2").getString()
                got = [sheet.getCellByPosition(2, row).getString() for row in range(4)]
                if got != expected[name]:
                    problems.append("a random name in the table (%s), round %d, after %s%s: %s, over a fresh copy %s" %
                                    (name, round_, how, "" if automatic else ", automatic calculation off", got,
                                     expected[name]))
    doc.enableAutomaticCalculation(True)


def expect_errors(doc, sheet, label, problems):
    doc.calculateAll()
    for row in range(4):
        if not sheet.getCellByPosition(2, row).getError():
            problems.append("%s, row %d: %r, not an error" % (label, row + 1, sheet.getCellByPosition(2, row).getString()))


def main():
    oxt = sys.argv[1]
    session = CalcSession()
    problems = []
    reference = Reference()
    compare = reference.compare

    def own_table(doc, sheet, table, label):
        """A table at B1:B4 of `sheet` with its own lookups, which must give its matches."""
        fill(sheet, table, "B$1:B$4")
        compare(doc, sheet, sheet, label, problems)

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

        # A formula cell of the table, its result changed by a cell outside the table.
        sheet.getCellRangeByName("H1").setString("John Jones")
        sheet.getCellRangeByName("B2").setFormula("=$H$1")
        compare(doc, sheet, sheet, "a formula in the table", problems)
        for step, name in enumerate(["Peter Okafor", "Anna Smith"]):
            sheet.getCellRangeByName("H1").setString(name)
            compare(doc, sheet, sheet, "a formula's result changed %d" % step, problems)
        doc.enableAutomaticCalculation(False)
        sheet.getCellRangeByName("H1").setString("Mia Wei")
        compare(doc, sheet, sheet, "a formula's result changed, automatic calculation off", problems,
                automatic=False)
        doc.enableAutomaticCalculation(True)
        follow_volatile(doc, sheet, reference, problems)
        sheet.getCellRangeByName("B2").setFormula("=$H$1")
        sheet.getCellRangeByName("H1").setFormula("=1/0")
        expect_errors(doc, sheet, "a formula's result an error value", problems)
        sheet.getCellRangeByName("H1").setString("John Jones")
        compare(doc, sheet, sheet, "a formula's error value gone", problems)

        # An edit, and its undoing.
        before = sheet.getCellRangeByName("B1").getString()
        sheet.getCellRangeByName("B1").setString("Mia Wei")
        edited = [sheet.getCellByPosition(2, row).getString() for row in range(4)]  # lookups of the edit
        doc.UndoManager.undo()
        if sheet.getCellRangeByName("B1").getString() != before:
            problems.append("undo did not restore B1 (%r)" % sheet.getCellRangeByName("B1").getString())
        compare(doc, sheet, sheet, "an edit undone (the edit's lookups gave %s)" % edited, problems)

        # A row inserted inside the table: the lookups' references grow to B$1:B$5 (and
        # the new row gets a lookup too); lookups over B$1:B$4 see the cells now there.
        sheet.Rows.insertByIndex(1, 1)
        sheet.getCellByPosition(2, 1).setFormula("=LVFUZZYLOOKUP(A2;B$1:B$5;2)")
        compare(doc, sheet, sheet, "a row inserted, the moved lookups", problems, count=5)
        lookups(sheet, 4, "B$1:B$4")
        compare(doc, sheet, sheet, "a row inserted, the old address", problems)
        sheet.Rows.removeByIndex(1, 1)
        lookups(sheet, 4, "B$1:B$4")
        compare(doc, sheet, sheet, "the row removed", problems)

        # Another sheet of the same document, its table at the same cells.
        doc.Sheets.insertNewByName("Other", 1)
        other_sheet = doc.Sheets.getByName("Other")
        own_table(doc, other_sheet, OTHER_TABLE, "another sheet")
        # The first sheet's lookups over the other sheet's cells, by a sheet reference.
        lookups(sheet, 4, "$Other.B$1:B$4")
        compare(doc, sheet, other_sheet, "a reference to another sheet", problems)
        # A sheet inserted before the first: it now has the first one's place.
        lookups(sheet, 4, "B$1:B$4")
        compare(doc, sheet, sheet, "the first sheet again", problems)
        doc.Sheets.insertNewByName("Before", 0)
        own_table(doc, doc.Sheets.getByName("Before"), THIRD_TABLE, "a sheet inserted before the first")
        compare(doc, sheet, sheet, "the first sheet, moved", problems)
        doc.Sheets.removeByName("Before")
        compare(doc, sheet, sheet, "the first sheet, the sheet before it removed", problems)

        # Another document, open beside the first, with its table at the same address.
        second = session.new_sheet()
        own_table(second, second.Sheets.getByIndex(0), OTHER_TABLE, "another document")
        # And the first document again, unchanged meanwhile.
        compare(doc, sheet, sheet, "the first document again", problems)
        # A new document after the second is closed.
        second.close(True)
        third = session.new_sheet()
        own_table(third, third.Sheets.getByIndex(0), THIRD_TABLE, "a document after one closed")
        third.close(True)
        doc.close(True)
    finally:
        session.close()
    for problem in problems:
        print("changed table: " + problem)
    print("changed table: %s" % ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Times a column of fuzzy lookups over one table in a real Calc against Calc's own VLOOKUP.

    /usr/bin/python3 bench/calc_lookup_bench.py [LORVANE_OXT]   ROWS=10000 RUNS=3

A new sheet gets ROWS names in column B and a misspelt copy of each in column A; then
column C gets =LVFUZZYLOOKUP(A1;B$1:B$ROWS), =LVFUZZYVLOOKUP(A1;B$1:B$ROWS) and
=VLOOKUP(A1;B$1:B$ROWS;1;0) in turn, and the sheet is recalculated with each, RUNS times
alternated (Calc's threaded calculation off). It prints the median wall-clock time of a
recalculation with each and the lookups' time over VLOOKUP's (1.00 or less means the
add-in is at most as slow), and the first run's time, in which the add-in reads the table
and makes its index. Nothing here asserts a figure. Python-UNO works only with
Debian's own /usr/bin/python3.
"""
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "calc_addin"))
from calc_session import CalcSession, prop  # noqa: E402


def names(rows):
    random.seed(5)
    first = "Anna Peter Maria John Li Ola Sven Fatima Carlos Yuki Aisha Tom Emma Noah Mia".split()
    last = "Smith Jones Garcia Nordmann Wei Tanaka Okafor Muller Rossi Dubois Kowalski Silva".split()
    letters = "abcdefghijklmnopqrstuvwxyz"
    table, queries = [], []
    for i in range(rows):
        name = "%s %s %d" % (random.choice(first), random.choice(last), i)
        chars = list(name)
        k = random.randrange(len(chars))
        chars[k] = random.choice(letters)
        table.append(name)
        queries.append("".join(chars))
    return table, queries


def threading_off(context):
    provider = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.configuration.ConfigurationProvider", context)
    access = provider.createInstanceWithArguments(
        "com.sun.star.configuration.ConfigurationUpdateAccess",
        (prop("nodepath", "/org.openoffice.Office.Calc/Formula/Calculation"),))
    access.setPropertyValue("UseThreadedCalculationForFormulaGroups", False)
    access.commitChanges()


def main():
    oxt = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "hosts", "calc", "lorvane.oxt")
    rows = int(os.environ.get("ROWS", "10000"))
    runs = int(os.environ.get("RUNS", "3"))
    table, queries = names(rows)
    session = CalcSession()
    try:
        session.install_extension(oxt)
        session.start()
        threading_off(session.context)
        doc = session.new_sheet()
        sheet = doc.Sheets.getByIndex(0)
        sheet.getCellRangeByName("A1:B%d" % rows).setDataArray(tuple(zip(queries, table)))
        formulas = {
            "LVFUZZYLOOKUP": "=LVFUZZYLOOKUP(A%d;B$1:B$" + str(rows) + ")",
            "LVFUZZYVLOOKUP": "=LVFUZZYVLOOKUP(A%d;B$1:B$" + str(rows) + ")",
            "VLOOKUP": "=VLOOKUP(A%d;B$1:B$" + str(rows) + ";1;0)",
        }
        column = sheet.getCellRangeByName("C1:C%d" % rows)
        times = {name: [] for name in formulas}
        results = {}
        for _ in range(runs):
            for name, formula in formulas.items():
                column.setFormulaArray(tuple((formula % (r + 1),) for r in range(rows)))
                start = time.perf_counter()
                doc.calculateAll()
                times[name].append(time.perf_counter() - start)
                results[name] = [row[0] for row in column.getDataArray()]
        vlookup = statistics.median(times["VLOOKUP"])
        print("Calc recalculation of %d lookups over a %d-cell table, median of %d alternated run(s):" %
              (rows, rows, runs))
        for name, formula in formulas.items():
            found = sum(1 for a, b in zip(results[name], table) if a == b)
            median = statistics.median(times[name])
            print("  %-32s %8.3f s  %5.2f x VLOOKUP's  (first run %.3f s; %d of %d names found)" %
                  (formula % 1, median, median / vlookup, times[name][0], found, rows))
        doc.close(True)
    finally:
        session.close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""End-to-end test of the Calc add-in: installs lorvane.oxt into a throwaway profile,
opens the spreadsheet of the cases (written afresh by make_spreadsheet.py unless one is
given) in a headless Calc, recalculates it and compares every formula cell with its
expected value. The Function Wizard must list every function of the method table, as
the command line lists them.

    run_calc_e2e.py LORVANE_OXT LORVANE_CLI [SPREADSHEET]
"""
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_session import CalcSession  # noqa: E402
from make_spreadsheet import write_spreadsheet  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def check(cell, expected, compare):
    """Returns None when the cell holds the expected value, else what it holds."""
    text = cell.getString()
    error = cell.getError()
    if text == "stale":
        return "stale cached value: the add-in did not run"
    if compare == "number":
        value = cell.getValue()
        if error or not math.isclose(value, float(expected), rel_tol=1e-12, abs_tol=1e-12):
            return "value %r, text %r, error %d" % (value, text, error)
        return None
    if compare == "error":
        return None if error else "no error, text %r" % text
    if compare == "error code":
        return None if error == int(expected) else "error %d, text %r" % (error, text)
    if error:
        return "error %d" % error
    if compare == "text" and text != expected:
        return "text %r" % text
    if compare == "blank" and text != "":
        return "text %r" % text
    if compare == "endswith" and not (text.endswith(expected) and os.path.exists(text)):
        return "text %r (no such file)" % text
    return None


def table_functions(cli):
    """The names of the method table's functions, as `lorvane functions` lists them."""
    listing = subprocess.run([cli, "functions"], check=True, capture_output=True, text=True).stdout
    return {line.split("\t")[1].split("(")[0] for line in listing.splitlines()}


def wizard_problems(session, expected_names):
    """What the Function Wizard lacks: every function of the add-in must be listed with a
    description, a Calc group, and a name and a description for every argument."""
    descriptions = session.context.ServiceManager.createInstanceWithContext(
        "com.sun.star.sheet.FunctionDescriptions", session.context)
    listed = {}
    for i in range(descriptions.getCount()):
        entry = {p.Name: p.Value for p in descriptions.getByIndex(i)}
        if entry["Name"].startswith("LV"):
            listed[entry["Name"]] = entry
    problems = []
    expected = {name.upper() for name in expected_names}
    if set(listed) != expected:
        problems.append("the wizard lists %d functions, the table has %d: missing %s, extra %s" %
                        (len(listed), len(expected), sorted(expected - set(listed)), sorted(set(listed) - expected)))
    for name, entry in sorted(listed.items()):
        if not entry["Description"]:
            problems.append("%s has no description" % name)
        for argument in entry["Arguments"] or ():
            if not argument.Name or not argument.Description:
                problems.append("%s has an argument without a name or description" % name)
    # The lookups' tables are cell ranges in Calc, which their help says; the calling
    # document that Calc passes them is no argument of the wizard's.
    for name, arguments in (("LVFUZZYLOOKUP", 4), ("LVFUZZYVLOOKUP", 6)):
        shown = listed.get(name, {}).get("Arguments") or ()
        if len(shown) != arguments or "a reference to cells" not in shown[1].Description:
            problems.append("%s: %d arguments in the wizard, the table's described as %r" %
                            (name, len(shown), shown[1].Description if len(shown) > 1 else None))
    return problems


def main():
    oxt, cli = sys.argv[1], sys.argv[2]
    expected_names = table_functions(cli)
    scratch = tempfile.TemporaryDirectory(prefix="lorvane-calc-cases-")
    sheet_path = sys.argv[3] if len(sys.argv) > 3 else os.path.join(scratch.name, "functions.fods")
    if len(sys.argv) <= 3:
        write_spreadsheet(sheet_path)
    started = time.time()
    session = CalcSession()
    passed = failed = 0
    try:
        session.install_extension(oxt)
        session.start()
        doc = session.open_hidden(sheet_path)
        doc.calculateAll()
        cases = doc.Sheets.getByName("Cases")
        row = 1
        while True:
            name = cases.getCellByPosition(0, row).getString()
            if not name:
                break
            formula = cases.getCellByPosition(1, row)
            expected = cases.getCellByPosition(2, row).getString()
            compare = cases.getCellByPosition(3, row).getString()
            problem = check(formula, expected, compare)
            if problem is None:
                passed += 1
            else:
                failed += 1
                print("FAIL %s: %s: expected %r, got %s" % (name, formula.getFormula(), expected, problem))
            row += 1
        doc.close(True)
        problems = wizard_problems(session, expected_names)
        for problem in problems:
            print("FAIL function wizard: " + problem)
        failed += 1 if problems else 0
        passed += 0 if problems else 1
    finally:
        session.close()
    print("calc add-in: %d cases in %.1f s" % (passed + failed, time.time() - started))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Opens the About box through =LVABOUT() in a visible Calc under Xvfb, checks its
caption, OK button and link through the accessibility tree, and keeps a screenshot.

    about_dialog_check.py LORVANE_OXT SCREENSHOT_PNG

Needs the GUI build of LibreOffice (libreoffice-calc), Xvfb and ImageMagick's import.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_session import CalcSession  # noqa: E402
from project_version import project_version  # noqa: E402

CAPTION = "About lorvane " + project_version()


def names_below(context, depth=0):
    """The accessible names of a window's tree."""
    found = [context.getAccessibleName()]
    if depth < 6:
        for i in range(context.getAccessibleChildCount()):
            child = context.getAccessibleChild(i)
            if child is not None:
                found += names_below(child.getAccessibleContext(), depth + 1)
    return found


def find_about_window(session):
    toolkit = session.context.ServiceManager.createInstanceWithContext(
        "com.sun.star.awt.Toolkit", session.context)
    for i in range(toolkit.getTopWindowCount()):
        window = toolkit.getTopWindow(i)
        try:
            names = names_below(window.getAccessibleContext())
        except Exception:
            continue
        if CAPTION in names:
            return names
    return None


def main():
    oxt, screenshot = sys.argv[1], sys.argv[2]
    display = ":%d" % (90 + os.getpid() % 9)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = display
    os.environ.pop("SAL_USE_VCLPLUGIN", None)
    session = CalcSession(headless=False)
    problems = []
    try:
        time.sleep(0.5)
        session.install_extension(oxt)
        session.start()
        doc = session.new_sheet(hidden=False)
        doc.Sheets.getByIndex(0).getCellByPosition(0, 0).setFormula("=LVABOUT()")
        names = None
        for _ in range(50):
            names = find_about_window(session)
            if names:
                break
            time.sleep(0.1)
        if not names:
            problems.append("no window with the caption %r" % CAPTION)
        else:
            for wanted in ("OK", "https://lorvane.example.org/", "lorvane"):
                if wanted not in names:
                    problems.append("the About box has no %r (it has %r)" % (wanted, names))
        time.sleep(0.5)
        os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
        subprocess.run(["import", "-display", display, "-window", "root", screenshot], check=True, timeout=30)
        doc.close(True)
    finally:
        session.close()
        xvfb.terminate()
        xvfb.wait()
    for problem in problems:
        print("FAIL about box: " + problem)
    print("about box screenshot: " + screenshot)
    print("%d passed, %d failed" % (0 if problems else 1, 1 if problems else 0))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

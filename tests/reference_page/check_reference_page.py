#!/usr/bin/python3
"""Opens the function reference in headless Chromium at 1280 and at 400 pixels: no element
may be wider than the window, and typing in the search box must hide the other functions.
Keeps a screenshot of each width in the given folder.

usage: check_reference_page.py REFERENCE.html SCREENSHOT_FOLDER
"""
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTHS = (1280, 400)
# The page in a frame exactly as wide as the width under test.
FRAME = ('<!DOCTYPE html>\n<html><body style="margin:0">'
         '<iframe style="border:0;display:block;width:{width}px;height:1600px" srcdoc="{page}"></iframe>'
         '{result}</body></html>\n')


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("FAIL: no Chromium found (Debian's package `chromium`, in scripts/packages.d/test.txt)")


def run_chromium(browser, profile, width, *arguments):
    command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--no-first-run", f"--user-data-dir={profile}", f"--window-size={max(width, 500)},1600", *arguments]
    return subprocess.run(command, capture_output=True, text=True, timeout=120)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    reference, screenshots = sys.argv[1], sys.argv[2]
    os.makedirs(screenshots, exist_ok=True)
    page = open(reference, encoding="utf-8").read()
    checks = open(os.path.join(HERE, "page_checks.js"), encoding="utf-8").read()
    names = re.findall(r'<section id="([^"]+)">', page)
    failures = []

    def check(what, good, detail=""):
        print(("ok   " if good else "FAIL ") + what + ("" if good else ": " + detail))
        if not good:
            failures.append(what)

    check("the page has its functions", len(names) == 27, f"{len(names)} sections")
    browser = chromium()
    with tempfile.TemporaryDirectory() as work:
        with_checks = page.replace("</body>", "<script>\n" + checks + "</script>\n</body>")
        for width in WIDTHS:
            framed = os.path.join(work, f"framed-{width}.html")
            with open(framed, "w", encoding="utf-8") as out:
                out.write(FRAME.format(width=width, page=html.escape(page, quote=True), result=""))
            checked = os.path.join(work, f"checked-{width}.html")
            with open(checked, "w", encoding="utf-8") as out:
                out.write(FRAME.format(width=width, page=html.escape(with_checks, quote=True),
                                       result='<pre id="check-result"></pre>'))
            shot = os.path.join(screenshots, f"reference-{width}.png")
            if os.path.exists(shot):
                os.remove(shot)
            run = run_chromium(browser, os.path.join(work, "profile"), width, f"--screenshot={shot}",
                               "file://" + framed)
            check(f"{width} px: a screenshot in {shot}", os.path.exists(shot), run.stderr[-500:])
            run = run_chromium(browser, os.path.join(work, "profile"), width, "--dump-dom", "file://" + checked)
            found = re.search(r'<pre id="check-result">(.*?)</pre>', run.stdout, re.S)
            if not found or not found.group(1):
                check(f"{width} px: the checks ran in the page", False, run.stderr[-1000:])
                continue
            result = json.loads(html.unescape(found.group(1)))
            check(f"{width} px: the window is {width} wide", result["viewport"] == width, str(result["viewport"]))
            check(f"{width} px: no element is wider than the window", not result["overflowing"],
                  "; ".join(result["overflowing"][:10]))
            check(f"{width} px: the page does not scroll sideways", result["scrollWidth"] <= width,
                  str(result["scrollWidth"]))
            check(f"{width} px: every function is shown at first", result["all"] == names, str(result["all"]))
            check(f"{width} px: typing 'getword' leaves lvGETWORD alone", result["getword"] == ["lvGETWORD"],
                  str(result["getword"]))
            check(f"{width} px: ... in the indexes too", result["getwordIndex"] == ["lvGETWORD"],
                  str(result["getwordIndex"]))
            check(f"{width} px: 'fuzzy lookup' leaves the two lookups",
                  sorted(result["fuzzyLookup"]) == ["lvFUZZYLOOKUP", "lvFUZZYVLOOKUP"], str(result["fuzzyLookup"]))
            check(f"{width} px: words that match nothing hide all and say so",
                  result["noSuchWords"] == [] and result["nothingSaid"], str(result))
            check(f"{width} px: clearing the box shows every function again", result["afterClearing"] == len(names),
                  str(result["afterClearing"]))
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


if __name__ == "__main__":
    main()

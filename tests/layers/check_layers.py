#!/usr/bin/python3
"""Checks that includes go one way: each file includes only its own layer and the ones below.

The layers, from the bottom; every file of a folder is in its folder's layer, with no
exception:
  0 component/         the worksheet value and its conversions (component/values/), the
                       method table, what a function may use of its instance
                       (FunctionContext), the column bodies and the dispatch (clsLorvane)
  1 platform/          the ports: spreadsheet host, regular expressions
  2 search/ righttoleft/ fuzzy/ filters/ formula/   the functions, each folder's
                       *_methods.cpp with its entries of the method table
  3 ui/                the About box, the help file and the registration, which read the
                       table (ui/ui_methods.cpp holds the entries that show them)
  4 hosting/           the host layer: calls, formulas, cell display, CSV
  5 hosts/             the hosts
Usage: check_layers.py SOURCE_ROOT; prints each include that goes up and exits 1 if any.
"""
import os
import re
import sys

FUNCTIONS = ("search", "righttoleft", "fuzzy", "filters", "formula")


def layer_of(path):
    """The layer of a file or include path relative to src/ (or of a host file); None if none."""
    if path.startswith("hosts/"):
        return 5
    top = path.split("/", 1)[0]
    if top == "component":
        return 0
    if top == "platform":
        return 1
    if top in FUNCTIONS:
        return 2
    if top == "ui":
        return 3
    if top == "hosting":
        return 4
    return None


def main():
    root = sys.argv[1]
    problems = []
    for base, label in (("src", ""), ("hosts", "hosts/")):
        for folder, _, files in os.walk(os.path.join(root, base)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                relative = os.path.relpath(full, os.path.join(root, base))
                own = layer_of(label + relative)
                with open(full, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        included = re.match(r'\s*#include "([^"]+)"', line)
                        if not included:
                            continue
                        target = layer_of(included.group(1))
                        if own is not None and target is not None and target > own:
                            problems.append("%s/%s:%d includes %s, a higher layer" %
                                            (base, relative, number, included.group(1)))
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("includes go one way (%s)" % root)
    return 0


if __name__ == "__main__":
    sys.exit(main())

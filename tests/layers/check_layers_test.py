#!/usr/bin/python3
"""The layer check itself: it passes a tree whose includes go down or stay in a layer, and
reports each include that goes up, a method table entry's included too (no file is exempt).

Usage: check_layers_test.py; exits 1 when the check judges a case otherwise.
"""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# (file, the include it holds, whether the check must report it)
CASES = [
    ("src/component/method_table.h", "component/values/failure.h", False),
    ("src/platform/spreadsheet_host.h", "component/function_context.h", False),
    ("src/search/search_methods.cpp", "component/method_table.h", False),
    ("src/search/search_methods.cpp", "search/criteria.h", False),
    ("src/ui/ui_methods.cpp", "ui/about_box.h", False),
    ("src/hosting/call.cpp", "ui/function_topics.h", False),
    ("hosts/cli/main.cpp", "hosting/call.h", False),
    ("src/component/values/utf.h", "component/method_table.h", False),
    ("src/component/method_table.h", "platform/spreadsheet_host.h", True),
    ("src/component/values/utf.h", "platform/regex_service.h", True),
    ("src/platform/compiled_regex.h", "search/criteria.h", True),
    ("src/search/search_methods.cpp", "ui/about_box.h", True),
    ("src/ui/about_box.cpp", "hosting/call.h", True),
    ("src/hosting/call.cpp", "hosts/cli/json.h", True),
]


def run_check(root):
    result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    failures = []
    for file, include, upward in CASES:
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, file)
            os.makedirs(os.path.dirname(path))
            with open(path, "w", encoding="utf-8") as source:
                source.write('// a file\n#include <vector>\n#include "%s"\n' % include)
            code, output = run_check(root)
            reported = code == 1 and ("%s:3 includes %s" % (file, include)) in output
            if reported != upward or code not in (0, 1):
                failures.append("%s including %s: exit %d, %r" % (file, include, code, output))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("the layer check judged all %d cases" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main())

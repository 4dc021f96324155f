"""The product's version, from the one place that sets it: the project line of CMakeLists.txt."""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as cmake:
        return re.search(r"^project\(lorvane VERSION ([0-9.]+)", cmake.read(), re.M).group(1)

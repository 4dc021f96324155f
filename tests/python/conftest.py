"""The package under test is the one of the build (PYTHONPATH=build/python, as CTest
sets it); the command line beside it is the reference for apply."""

import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("LORVANE_CLI", str(ROOT / "build" / "hosts" / "cli" / "lorvane"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"the command line {path} is not built")
    return path

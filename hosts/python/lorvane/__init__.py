"""lorvane: text worksheet functions over the same C++ core as the `lorvane` command line.

    >>> import lorvane
    >>> lorvane.lvSEARCH("one two three", " ")
    4.0
    >>> lorvane.lvGETWORD("one two three", 2)
    'two'
    >>> lorvane.lvEXCLUDE("Hello, World", "o", "l")
    'He, Wrd'

Every function has .map for whole columns (lorvane.lvGETWORD.map(df["name"], 2)), and
lorvane.apply(df, {"name": formula}) evaluates formulas of `lorvane apply` on every row of
a DataFrame; lorvane.match(left, right, on=...) is the fuzzy join of `lorvane match`;
lorvane.dask.apply and lorvane.dask.match do the same over Dask DataFrames.

Values: str is Text (UTF-16 code unit for code unit), float and int are Number, bool is
Boolean, None is Empty, lorvane.MISSING (or leaving an argument out) is Missing,
lorvane.Error(code) an error value; lists, tuples, numpy arrays, lorvane.Array,
lorvane.Matrix and lorvane.Range are arrays and blocks of cells.
"""

import importlib as _importlib
import inspect as _inspect

import numpy as _numpy

from . import _core
from ._core import Matrix, cell_text
from ._frames import apply
from ._functions import FUNCTIONS as _FUNCTIONS
from ._functions import Component, call, functions
from ._match import match
from ._values import (DIV0, MISSING, NA, NAME, NULL, NUM, REF, VALUE, Array, Error, FormulaError, LorvaneError,
                      Range)

try:
    import pandas as _pandas
    _pandas_na, _pandas_nat = _pandas.NA, _pandas.NaT
except ImportError:  # the functions and .map work without pandas
    _pandas_na = _pandas_nat = None

_core.register_types(Array, Range, Error, MISSING, LorvaneError, FormulaError, _numpy.generic, _numpy.ndarray,
                     _pandas_na, _pandas_nat)

globals().update(_FUNCTIONS)
# The classes show as the package's own (lorvane.Matrix, lorvane.LorvaneError).
for _class in (Matrix, Array, Range, Error, LorvaneError, FormulaError, Component):
    _class.__module__ = __name__
del _class

# The extension's class shows its parameters as a Python class does.
Matrix.__signature__ = _inspect.Signature([
    _inspect.Parameter("rows", _inspect.Parameter.POSITIONAL_OR_KEYWORD),
    _inspect.Parameter("base", _inspect.Parameter.POSITIONAL_OR_KEYWORD, default=(1, 1))])

__version__ = _FUNCTIONS["lvVERSION"]()

__all__ = ["MISSING", "Error", "Array", "Matrix", "Range", "LorvaneError", "FormulaError",
           "NULL", "DIV0", "VALUE", "REF", "NAME", "NUM", "NA",
           "call", "Component", "functions", "apply", "match", "cell_text", *_FUNCTIONS]


def __getattr__(name):
    # lorvane.dask is imported when first used: importing Dask takes a while.
    if name == "dask":
        return _importlib.import_module(".dask", __name__)
    raise AttributeError(f"module 'lorvane' has no attribute {name!r}")

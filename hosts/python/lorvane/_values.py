"""The values that have no Python type of their own: Missing, Error values, Arrays with
a lower bound, Ranges; and the two exceptions of the package."""

import re

from . import _core

__all__ = ["MISSING", "Error", "Array", "Range", "LorvaneError", "FormulaError",
           "NULL", "DIV0", "VALUE", "REF", "NAME", "NUM", "NA"]


class _Missing:
    """An optional argument left out: what an omitted argument is, and what an omitted
    argument still is after the call (lorvane.call's arguments after the call)."""

    __slots__ = ()
    _instance = None

    def __new__(cls):
        if cls._instance is None:
            cls._instance = super().__new__(cls)
        return cls._instance

    def __repr__(self):
        return "lorvane.MISSING"

    def __bool__(self):
        return False

    def __reduce__(self):
        # One Missing in every process, also after pickling (Dask workers).
        return (_Missing, ())


MISSING = _Missing()

# The host's error values by number, from the component's own table.
_ERROR_NAMES = dict(_core.error_names())


class Error:
    """An error value of the host, by its number: lorvane.Error(2042) is #N/A.

    Two Error values are equal when their numbers are; lorvane.NA, lorvane.VALUE and the
    other constants name the usual ones. Note that a function's usual failure result,
    "#VALUE!", is a str, not an Error value."""

    __slots__ = ("code",)

    def __init__(self, code):
        if isinstance(code, bool) or not isinstance(code, int):
            raise TypeError("an error value is given by its number, an int (2042 is #N/A)")
        object.__setattr__(self, "code", code)

    def __setattr__(self, name, value):
        raise AttributeError("an Error value cannot be changed")

    def __eq__(self, other):
        return isinstance(other, Error) and other.code == self.code

    def __hash__(self):
        return hash(("lorvane.Error", self.code))

    def __repr__(self):
        return f"lorvane.Error({self.code})"

    def __str__(self):
        return _ERROR_NAMES.get(self.code, f"Error {self.code}")

    def __reduce__(self):
        return (Error, (self.code,))


# NULL, DIV0, VALUE, REF, NAME, NUM, NA: each error value by its name without the marks.
globals().update({re.sub(r"[^A-Z0-9]", "", name): Error(code) for code, name in _ERROR_NAMES.items()})


class Array:
    """A one-dimensional Array with its lower bound: lorvane.Array(["a", "b"], base=0).

    A plain list or tuple is an Array counted from 1; wrap one in Array to give a column
    call (.map) a list that is one value for every row."""

    __slots__ = ("items", "base")

    def __init__(self, items, base=1):
        if isinstance(base, bool) or not isinstance(base, int):
            raise TypeError("an Array's base is an int")
        self.items = list(items)
        self.base = base

    def __len__(self):
        return len(self.items)

    def __iter__(self):
        return iter(self.items)

    def __eq__(self, other):
        return isinstance(other, Array) and (other.items, other.base) == (self.items, self.base)

    __hash__ = None

    def __repr__(self):
        return f"lorvane.Array({self.items!r}, base={self.base})" if self.base != 1 else f"lorvane.Array({self.items!r})"

    def __reduce__(self):
        return (Array, (self.items, self.base))


class Range:
    """A block of cells given by reference: lorvane.Range([["a", 1], ["b", 2]]).

    Each cell is None (blank), a str, a number, a bool or an Error. A block of one cell
    reads as that cell's value, a larger one as a two-dimensional Array of its values."""

    __slots__ = ("rows",)

    def __init__(self, rows):
        self.rows = [list(row) for row in rows]

    def __eq__(self, other):
        return isinstance(other, Range) and other.rows == self.rows

    __hash__ = None

    def __repr__(self):
        return f"lorvane.Range({self.rows!r})"

    def __reduce__(self):
        return (Range, (self.rows,))


class LorvaneError(ValueError):
    """A call that ended with a failure status (the functions without a trap): .code and
    .message are the component's; .row is the row of a column call or apply that failed
    first (its position, from 0), None for a single call."""

    def __init__(self, code, message, row=None):
        self.code = code
        self.message = message
        self.row = row
        text = f"{message} (error {code})"
        super().__init__(text if row is None else f"row {row}: {text}")

    def __reduce__(self):
        return (LorvaneError, (self.code, self.message, self.row))


class FormulaError(ValueError):
    """A formula of apply that cannot be read, or that names no column: .name (the result
    column), .formula and .position (in UTF-16 code units from 0); the message shows the
    formula with a caret under the place."""

    def __init__(self, message, name, formula, position):
        self.name = name
        self.formula = formula
        self.position = position
        super().__init__(message)

    def __reduce__(self):
        return (FormulaError, (self.args[0], self.name, self.formula, self.position))

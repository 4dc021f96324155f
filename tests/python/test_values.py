"""Values both ways: every Python value an argument can be, read back from the
arguments after a call (lvST leaves its first argument as it is), and results."""

import math
import resource

import numpy as np
import pytest

import lorvane
from lorvane import MISSING, Array, Error, Matrix, Range

# (argument, the same argument as it comes back)
ROUND_TRIPS = [
    ("plain", "plain"),
    ("", ""),
    ("a\ud800b", "a\ud800b"),              # a lone high surrogate
    ("\udc00", "\udc00"),                  # a lone low surrogate
    ("\U0001F600 \ud83d", "\U0001F600 \ud83d"),  # a pair and a lone one in one text
    ("é中", "é中"),
    (1.5, 1.5),
    (3, 3.0),                              # int is a Number, which comes back as float
    (True, True),
    (None, None),
    (MISSING, MISSING),
    (lorvane.NA, Error(2042)),
    (Error(99), Error(99)),               # any error number
    (math.inf, math.inf),
    ([1, "a"], [1.0, "a"]),                # a list: a one-dimensional Array from 1
    ((1, 2), [1.0, 2.0]),
    ([[1, 2], [3, 4]], Matrix([[1, 2], [3, 4]])),  # equal-length lists: two dimensions
    ([[1, 2], [3]], [[1.0, 2.0], [3.0]]),  # unequal lengths: an Array of Arrays
    ([], []),
    (Array(["x"], base=-3), Array(["x"], base=-3)),
    (Matrix([[1]], base=(0, 5)), Matrix([[1.0]], base=(0, 5))),
    (Range([["a", None], [1, lorvane.NA]]), Range([["a", None], [1.0, Error(2042)]])),
    (np.array([1.5, 2]), [1.5, 2.0]),
    (np.array([[1, 2]]), Matrix([[1, 2]])),
    (np.int64(7), 7.0),
    (np.bool_(True), True),
    ([Array([1], base=0), [[1]]], [Array([1.0], base=0), Matrix([[1.0]])]),
]


@pytest.mark.parametrize("value, back", ROUND_TRIPS, ids=[ascii(v)[:40] for v, _ in ROUND_TRIPS])
def test_value_comes_back_as_it_went(value, back):
    _, after = lorvane.call("lvST", value)
    assert type(after[0]) is type(back)
    assert after[0] == back


def test_nan_comes_back_as_nan():
    _, after = lorvane.call("lvST", math.nan)
    assert math.isnan(after[0])


@pytest.mark.parametrize("text", ["a\U0001F600b", "\ud800x", "x\udfff", "\U00010000\U0010FFFF"])
def test_text_travels_by_code_units(text):
    # lvREVERSE reverses code units: a character above U+FFFF becomes two lone surrogates,
    # and reversing again gives the text back.
    units = text.encode("utf-16-le", "surrogatepass")
    reversed_units = b"".join(units[i:i + 2] for i in range(len(units) - 2, -1, -2))
    reversed_text = lorvane.lvREVERSE(text)
    assert reversed_text == reversed_units.decode("utf-16-le", "surrogatepass")
    assert lorvane.lvREVERSE(reversed_text) == text
    assert len(lorvane.lvREVERSE("\U0001F600")) == 2


def test_numbers_come_back_as_float_or_int():
    assert lorvane.lvSEARCH("one two", " ") == 4.0
    assert type(lorvane.lvSEARCH("one two", " ")) is float
    # lvFUZZYCOMPARE gives -1 as a 16-bit whole number after a failure in its trap, and
    # the length of the common text (return type 2) as a 32-bit one.
    failed = lorvane.lvFUZZYCOMPARE("a", "b", "x")
    assert failed == -1 and type(failed) is int
    length = lorvane.lvFUZZYCOMPARE("John Smith", "Jon Smith", 2)
    assert type(length) is int and length > 0


@pytest.mark.parametrize("bad, error", [
    (object(), TypeError),
    (b"bytes", TypeError),
    (np.zeros((1, 1, 1)), TypeError),
    (np.array(["2024-01-01"], dtype="datetime64[ns]"), TypeError),  # not as counts of nanoseconds
    (np.datetime64("2024-01-01"), TypeError),
    (Range([]), ValueError),
    (Range([[1], [1, 2]]), ValueError),
    (Range([[[1]]]), TypeError),            # a cell holding an array
    (Range.__new__(Range), ValueError),     # a Range without its rows
    (Matrix, TypeError),
    (Array([1], base=2**40), ValueError),
    (2**2000, OverflowError),
])
def test_values_without_a_worksheet_kind_raise(bad, error):
    with pytest.raises(error):
        lorvane.lvREVERSE(bad)


def test_a_list_that_holds_itself_raises():
    itself = []
    itself.append(itself)
    with pytest.raises(ValueError, match="nested too deep"):
        lorvane.lvREVERSE(itself)


def test_a_series_is_not_one_value():
    pandas = pytest.importorskip("pandas")
    with pytest.raises(TypeError, match=r"\.map"):
        lorvane.lvREVERSE(pandas.Series(["a"]))


def test_matrix_is_a_read_only_sequence_of_rows():
    m = Matrix([[1, "a"], [None, True]], base=(0, 2))
    assert len(m) == 2 and m.shape == (2, 2) and m.base == (0, 2)
    assert m[0] == (1.0, "a") and m[-1] == (None, True) and m[0:1] == [(1.0, "a")]
    assert m.tolist() == [[1.0, "a"], [None, True]]
    with pytest.raises(IndexError):
        m[2]
    with pytest.raises(TypeError):
        m[0] = (1, 2)
    with pytest.raises(ValueError):
        Matrix([[1], [1, 2]])


def test_cross_layout_keeps_memory_in_the_number_of_elements():
    # 100,000 matches in the cross layout: a 100,000 by 100,000 Matrix, which would take
    # 10^10 cells, held as its 100,000 elements.
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    m = lorvane.lvSEARCH(" " * 100_000, " ", return_type=11)
    grown_kib = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before
    assert len(m) == 100_000 and m.shape == (100_000, 100_000)
    assert m[0][:3] == ("1", "2", "3")
    assert m[99_999][0] == "100000" and m[99_999][1] is None
    assert grown_kib < 200_000  # far below the 160 GB of the cells


def test_error_values():
    assert Error(2042) == lorvane.NA and Error(2042) != Error(2015) and Error(2042) != 2042
    assert {Error(2015), lorvane.VALUE} == {lorvane.VALUE}
    assert str(lorvane.DIV0) == "#DIV/0!" and repr(lorvane.NA) == "lorvane.Error(2042)"
    # The usual failure result is the text "#VALUE!", not an Error value.
    assert lorvane.lvGETWORD("one", 5) == "#VALUE!"
    with pytest.raises(TypeError):
        Error("2042")


def test_matrix_pickles_as_it_is():
    import pickle
    dense = Matrix([[1, "a"], [None, lorvane.NA]], base=(0, 3))
    assert pickle.loads(pickle.dumps(dense)) == dense
    cross = lorvane.lvSEARCH(" " * 50_000, " ", return_type=11)
    data = pickle.dumps(cross)
    assert len(data) < 1_000_000  # the elements, not the 2.5 * 10^9 cells
    assert pickle.loads(data) == cross


def test_a_huge_cross_layout_is_not_expanded_by_accident():
    m = lorvane.lvSEARCH(" " * 2_000_000, " ", return_type=11)
    assert repr(m) == "<Matrix of 2000000 by 2000000 cells, base=(1, 1)>"
    with pytest.raises(MemoryError):
        m.tolist()
    assert m[1_999_999][0] == "2000000"


def test_values_and_errors_pickle():
    # Dask sends arguments, results and exceptions between processes.
    import pickle
    for value in (MISSING, lorvane.NA, Array([1, "a"], base=0), Range([["a", None]])):
        assert pickle.loads(pickle.dumps(value)) == value
    assert pickle.loads(pickle.dumps(MISSING)) is MISSING
    error = pickle.loads(pickle.dumps(lorvane.LorvaneError(13, "Type mismatch", 5)))
    assert (error.code, error.message, error.row, str(error)) == (13, "Type mismatch", 5, "row 5: Type mismatch (error 13)")
    formula_error = pickle.loads(pickle.dumps(lorvane.FormulaError("x: bad", "x", "lv(", 3)))
    assert (formula_error.name, formula_error.formula, formula_error.position) == ("x", "lv(", 3)


class _RaisingFloat:
    def __float__(self):
        raise RuntimeError("no number here")


class _FloatWhoseFloatRaises(float):
    def __float__(self):
        raise RuntimeError("never asked: a float is read by its value")


# Values of Python and numpy that are no plain str, float or int: each becomes a value
# (the text lvREVERSE gives of it) or raises, never more than that.
ODD_VALUES = [
    (np.longdouble(3), "3"),
    (np.longdouble("1.5"), "5.1"),
    (np.float16(2.5), "5.2"),
    (np.float32(0.5), "5.0"),
    (np.uint64(2**64 - 1), "91+E69073704476448.1"),
    (np.int8(-7), "7-"),
    (np.bool_(False), "eslaF"),
    (np.str_("ab"), "ba"),
    (np.array(3, dtype=np.longdouble), "3"),
    (_FloatWhoseFloatRaises(1.5), "5.1"),
    (True, "eurT"),
    (10**300, "003+E1"),
    (np.complex128(1j), TypeError),
    (1j, TypeError),
    (__import__("decimal").Decimal("1.5"), TypeError),
    (__import__("fractions").Fraction(1, 3), TypeError),
    (b"bytes", TypeError),
    (bytearray(b"x"), TypeError),
    (_RaisingFloat(), TypeError),
    (np.array([1j]), TypeError),
    (np.void(b"\x00"), TypeError),
    (np.datetime64("2024-01-01"), TypeError),
    (np.timedelta64(5, "s"), TypeError),
    (2**2000, OverflowError),
]


@pytest.mark.parametrize("value, expected", ODD_VALUES, ids=[f"{type(v).__name__}-{i}" for i, (v, _) in
                                                             enumerate(ODD_VALUES)])
def test_odd_values_give_a_value_or_raise(value, expected):
    if isinstance(expected, type):
        with pytest.raises(expected):
            lorvane.lvREVERSE(value)
        with pytest.raises(expected):
            lorvane.lvREVERSE.map([value])
    else:
        assert lorvane.lvREVERSE(value) == expected
        assert lorvane.lvREVERSE.map([value]) == [expected]


def test_numpy_arrays_of_odd_dtypes_in_lists_and_columns():
    # A longdouble used to recurse without end through item(): a list of them, a numpy
    # array of them and a column of them are all Numbers now.
    assert lorvane.lvFUZZYLOOKUP("3", np.array([3], dtype=np.longdouble)) == 3.0
    assert lorvane.lvST(np.longdouble(3)) == "3rd"
    assert lorvane.lvST.map([np.longdouble(1)]) == ["1st"]
    assert lorvane.lvST.map(np.array([1, 2], dtype=np.longdouble)) == ["1st", "2nd"]
    assert lorvane.lvST.map(np.array([1, 2], dtype=np.uint8)) == ["1st", "2nd"]
    assert lorvane.lvREVERSE.map(np.array(["ab", "cd"])) == ["ba", "dc"]
    with pytest.raises(TypeError, match="row 0"):
        lorvane.lvREVERSE.map(np.array([1 + 2j]))


def test_deep_nesting_is_refused_and_a_cycle_ends():
    deep = "x"
    for _ in range(10_000):
        deep = [deep]
    with pytest.raises(ValueError, match="nested too deep"):
        lorvane.lvREVERSE(deep)
    inner = []
    outer = [[1], inner]
    inner.append(outer)
    with pytest.raises(ValueError, match="nested too deep"):
        lorvane.lvEXCLUDE("a", outer)
    loop = lorvane.Range([[None]])
    loop.rows[0][0] = loop
    with pytest.raises((TypeError, ValueError)):
        lorvane.lvREVERSE(loop)
    # 64 levels are still a value
    fine = "x"
    for _ in range(60):
        fine = [fine]
    lorvane.call("lvST", fine)


class _LyingLength(list):
    def __len__(self):
        return 10**15


class _ItemsAreItself(list):
    def __getitem__(self, index):
        return self

    def __iter__(self):
        return iter([self])


def test_list_subclasses_are_read_by_their_items_not_their_methods():
    # A subclass's __len__ and __getitem__ say what they like: the list's own items count.
    assert lorvane.call("lvST", _LyingLength([1, 2]))[1][0] == [1.0, 2.0]
    assert lorvane.call("lvST", _ItemsAreItself(["a"]))[1][0] == ["a"]
    assert lorvane.lvREVERSE.map(_LyingLength(["ab", "cd"])) == ["ba", "dc"]

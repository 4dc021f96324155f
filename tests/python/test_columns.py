"""Whole columns: .map with lists, numpy arrays and Series, broadcasting, missing values,
threads; apply against `lorvane apply` on the same file."""

import csv
import io
import random
import threading
import _thread
import subprocess

import numpy as np
import pandas as pd
import pytest

import lorvane

NAMES = ["Anna Maria Smith", "Jones, Peter", "José Álvarez García", 'Li "Lily" Wei', "Ola Nordmann", "", "x\ud800y"]


def row_by_row(function, *columns_and_values):
    """The function called row by row, the plain way."""
    length = next(len(a) for a in columns_and_values if isinstance(a, (list, pd.Series)))
    rows = []
    for i in range(length):
        rows.append(function(*[a[i] if isinstance(a, list) else a for a in columns_and_values]))
    return rows


@pytest.mark.parametrize("jobs", [1, 3, None])
def test_map_equals_the_calls_row_by_row(jobs):
    many = NAMES * 500
    assert lorvane.lvGETWORD.map(many, 2, jobs=jobs) == row_by_row(lorvane.lvGETWORD, many, 2)
    other = list(reversed(many))
    assert lorvane.lvFUZZYCOMPARE.map(many, other, 5, jobs=jobs) == row_by_row(lorvane.lvFUZZYCOMPARE, many, other, 5)
    # Keywords are columns or single values too; a list parameter's elements as well.
    assert lorvane.lvGETWORD.map(many, nth_word=1, search_from_right=True, jobs=jobs) == \
        [lorvane.lvGETWORD(n, 1, search_from_right=True) for n in many]
    assert lorvane.lvEXCLUDE.map(many, "a", other, jobs=jobs) == [lorvane.lvEXCLUDE(a, "a", b) for a, b in zip(many, other)]
    # The criteria functions run a column with the other arguments fixed through the body
    # they prepare for it, on every kind of cell.
    mixed = many + [1.5, None, True, -2.0, "no o in it"]
    assert lorvane.lvSEARCH.map(mixed, " ", return_type=18, jobs=jobs) == \
        [lorvane.lvSEARCH(c, " ", return_type=18) for c in mixed]
    assert lorvane.lvSEARCH.map(mixed, "*a", False, 3, search_from_right=True, jobs=jobs) == \
        [lorvane.lvSEARCH(c, "*a", False, 3, search_from_right=True) for c in mixed]
    assert lorvane.lvREPLACE.map(mixed, "o", "0", replace_all=True, jobs=jobs) == \
        [lorvane.lvREPLACE(c, "o", "0", replace_all=True) for c in mixed]
    assert lorvane.lvCOUNTINCELL.map(mixed, "o", jobs=jobs) == [lorvane.lvCOUNTINCELL(c, "o") for c in mixed]


@pytest.mark.parametrize("jobs", [1, 2])
def test_map_of_two_varying_columns_with_and_without_repeats(jobs):
    # More rows than a worker tries the kept preparations on: first with fixed arguments
    # that never come again (the later rows then go straight to the method), then with
    # ones that come again and again, and the other way round.
    fresh = [f"Name {i} Smith" for i in range(3000)]
    repeated = ["Anna Smith", "Jones, Peter", "Ola Nordmann"] * 1000
    for first, second in ((fresh, fresh[::-1]), (fresh, fresh[:1500] + repeated[:1500]),
                          (repeated, repeated[:1500] + fresh[:1500])):
        assert lorvane.lvFUZZYCOMPARE.map(first, second, 5, jobs=jobs) == \
            row_by_row(lorvane.lvFUZZYCOMPARE, first, second, 5)
        assert lorvane.lvSEARCH.map(first, second, jobs=jobs) == row_by_row(lorvane.lvSEARCH, first, second)


def test_map_gives_a_series_with_the_index():
    names = pd.Series(NAMES, index=[f"r{i}" for i in range(len(NAMES))])
    words = lorvane.lvGETWORD.map(names, 2)
    assert isinstance(words, pd.Series)
    assert list(words.index) == list(names.index)
    assert list(words) == [lorvane.lvGETWORD(n, 2) for n in NAMES]
    # A Series beside a list and a numpy array of the same length.
    nth = np.arange(len(NAMES)) % 3 + 1
    assert list(lorvane.lvGETWORD.map(names, nth)) == [lorvane.lvGETWORD(n, int(k)) for n, k in zip(NAMES, nth)]


# Two Series that both vary, in every place a column may take, against the scalar calls
# row by row: the body prepared for the first row serves the later ones (the second
# value handed to it, or a body prepared again where it changes), or gives way.
TWO_COLUMNS = [
    *[(lorvane.lvFUZZYCOMPARE, (t,), {}) for t in (None, 1, 2, 3, 4, 5)],
    (lorvane.lvFUZZYCOMPARE, (5, False, False), {}),
    (lorvane.lvISFUZZYMATCH, (), {}),
    (lorvane.lvFINDR, (), {}),
    (lorvane.lvSUBSTITUTER, ("_",), {}),
    (lorvane.lvEXCLUDE, (), {}),
    (lorvane.lvREGEX, (), {"regex": "[aeiou]"}),
    *[(lorvane.lvREGEX, (), {"regex": "[aeiou]", "case_sensitive": False, "return_type": t}) for t in (0, -1)],
]


@pytest.mark.parametrize("function, more, keywords", TWO_COLUMNS)
@pytest.mark.parametrize("jobs", [1, 3])
def test_map_of_two_series_equals_the_scalar_calls(function, more, keywords, jobs):
    rng = random.Random(7)
    cells = NAMES + ["o", "a", "Anna", "", None, float("nan"), 3, 2.5, True]
    # Runs of repeated second values between fresh ones, so that a body is kept, handed a
    # new value and prepared again in the same column; then all fresh.
    second = [rng.choice(cells) for _ in range(40) for _ in range(rng.choice((1, 1, 5)))] + \
        [f"{rng.choice(NAMES)} {i}" for i in range(300)]
    first = pd.Series([rng.choice(cells) for _ in second], dtype=object)
    second = pd.Series(second, dtype=object)
    # A column's NaN is pandas' missing value: a missing cell, as None is.
    scalar = [[None if isinstance(v, float) and v != v else v for v in column] for column in (first, second)]
    if function is lorvane.lvREGEX:
        # The replacement varies beside the text.
        got = function.map(first, replace_text=second, jobs=jobs, **keywords)
        plain = [function(a, replace_text=b, **keywords) for a, b in zip(*scalar)]
    else:
        got = function.map(first, second, *more, jobs=jobs, **keywords)
        plain = [function(a, b, *more, **keywords) for a, b in zip(*scalar)]
    pd.testing.assert_series_equal(got, pd.Series(plain, index=first.index))

@pytest.mark.parametrize("function, more", [
    (lorvane.lvFUZZYCOMPARE, (5,)),     # numbers: float64
    (lorvane.lvFUZZYCOMPARE, (2,)),     # whole numbers, ints in Python: int64
    (lorvane.lvISFUZZYMATCH, ()),       # booleans
    (lorvane.lvFUZZYCOMPARE, (1,)),     # texts: object
    (lorvane.lvSEARCH, ()),             # numbers and errors: object
])
@pytest.mark.parametrize("jobs", [1, 3])
def test_map_of_series_has_the_dtype_of_the_plain_results(function, more, jobs):
    # Results of one kind come as one array, with the dtype and values that pandas gives
    # the results of the calls row by row.
    first = pd.Series(NAMES * 300, index=range(5, 5 + 300 * len(NAMES)))
    second = pd.Series((NAMES[1:] + NAMES[:1]) * 300, index=first.index)
    plain = pd.Series(row_by_row(function, list(first), list(second), *more), index=first.index)
    pd.testing.assert_series_equal(function.map(first, second, *more, jobs=jobs), plain)


@pytest.mark.parametrize("column", [
    pd.Series([1, None, float("nan"), pd.NA, 3], dtype=object),
    pd.Series([1.0, np.nan, np.nan, np.nan, 3.0]),
    pd.Series([1, None, None, None, 3], dtype="Int64"),
    [1, None, float("nan"), None, 3],
])
def test_missing_values_are_empty(column):
    # lvST of Empty is "#VALUE!", as of a blank cell.
    assert list(lorvane.lvST.map(column)) == ["1st", "#VALUE!", "#VALUE!", "#VALUE!", "3rd"]


def test_a_list_that_is_one_value_is_wrapped():
    # A Matrix (or an Array, a Range) is the same value for every row; the same rows as a
    # plain list would be a column.
    assert lorvane.lvEXCLUDE.map(["Hello", "World"], lorvane.Matrix([["o", "l"]])) == ["He", "Wrd"]
    assert lorvane.lvEXCLUDE.map(["Hello", "World"], ["o", "l"]) == ["Hell", "Word"]


@pytest.mark.parametrize("call, error, message", [
    (lambda: lorvane.lvGETWORD.map(["a"], [1, 2]), ValueError, "rows"),
    (lambda: lorvane.lvGETWORD.map("a", 1), TypeError, "needs a column"),
    (lambda: lorvane.lvGETWORD.map(["a"], 1, colour=1), TypeError, "unexpected keyword"),
    (lambda: lorvane.lvGETWORD.map([object()], 1), TypeError, "argument 1, row 0"),
    (lambda: lorvane.lvGETWORD.map(["a"], 1, jobs=0), ValueError, "jobs"),
    (lambda: lorvane.lvGETWORD.map(["a"], 1, jobs=1.5), ValueError, "jobs"),
])
def test_map_argument_faults(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_map_failure_names_the_first_failing_row():
    with pytest.raises(lorvane.LorvaneError) as raised:
        lorvane.lvREVERSE.map(["a"] * 5000 + [[1, 2]] + ["b", [3]], jobs=4)
    assert raised.value.row == 5000 and raised.value.code == 13


def test_map_of_nothing():
    assert lorvane.lvGETWORD.map([], 1) == []
    assert list(lorvane.lvGETWORD.map(pd.Series([], dtype=object), 1)) == []


FORMULAS = {
    "surname": 'lvGETWORD([name], 1, , , TRUE)',
    "digits": 'lvREPLACE([phone], "[0-9]{1,}", "#", , -1)',
    "spaces": 'lvCOUNTINCELL(C, " ")',
    "words": 'lvSEARCH([name], " ", , 11)',
    "score": 'lvFUZZYCOMPARE([name], [city], 5)',
    "ordinal": 'lvST([n])',
    "city": 'lvREVERSE([city])',  # replaces the column
    # Two cells of the row in one call, and a nested call among its varying arguments.
    "found": 'lvSEARCH([name], lvMIDR([city], 1, 1), FALSE, 1)',
    "joined": 'lvSUBSTITUTER([name], " ", [city])',
}

ROWS = [
    ["Anna Maria Smith", "London", "+44 20 7946 0958", "1"],
    ["Jones, Peter", "New York", "212-555-0187", "2"],
    ["José Álvarez García", "Sevilla", "954 21 43 00", ""],
    ['Li "Lily" Wei', "Shanghai", "021 6321 8800", "12.5"],
    ["Ola Nordmann", "", "22 33 44 55", "-3"],
    ["", "Oslo", "", "1e3"],
]


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(["name", "city", "phone", "n"])
        writer.writerows(rows)


def cli_apply(cli, path, formulas):
    command = [cli, "apply", str(path)]
    for name, formula in formulas.items():
        command += ["--formula", f"{name}={formula}"]
    out = subprocess.run(command, capture_output=True, check=True).stdout.decode()
    return pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)


def as_cells(frame):
    return frame.map(lorvane.cell_text) if hasattr(frame, "map") else frame.applymap(lorvane.cell_text)


def test_apply_equals_the_command_line(cli, tmp_path):
    path = tmp_path / "people.csv"
    write_csv(path, ROWS * 300)
    df = pd.read_csv(path)
    result = lorvane.apply(df, FORMULAS)
    assert list(result.columns) == ["name", "city", "phone", "n", "surname", "digits", "spaces", "words", "score",
                                    "ordinal", "found", "joined"]
    assert list(df["city"][:2]) == ["London", "New York"]  # the input frame stays as it was
    expected = cli_apply(cli, path, FORMULAS)
    for name in FORMULAS:
        assert list(as_cells(result[[name]])[name]) == list(expected[name]), name
    assert result["words"][0] == lorvane.lvSEARCH("Anna Maria Smith", " ", return_type=11)
    assert lorvane.apply(df, FORMULAS, jobs=1).equals(result)


def test_apply_cells_as_pandas_holds_them():
    df = pd.DataFrame({"x": [1, 2.5, None], "t": ["a", None, "c"], "b": [True, False, True]})
    result = lorvane.apply(df, {"sx": "lvST([x])", "rt": "lvREVERSE([t])", "rb": "lvREVERSE([b])"})
    assert list(result["sx"]) == ["1st", "2.5th", "#VALUE!"]
    assert list(result["rt"]) == ["a", "", "c"]  # the text of a blank cell is ""
    assert list(result["rb"]) == ["eurT", "eslaF", "eurT"]
    assert result["sx"].dtype == object


@pytest.mark.parametrize("formula, place", [
    ('lvGETWORD([name], 1', 19),
    ('lvGETWORD([nmae], 1)', 10),
    ('lvNOSUCH([name])', 0),
])
def test_apply_formula_errors_show_the_formula_and_the_place(formula, place):
    df = pd.DataFrame({"name": ["a b"]})
    with pytest.raises(lorvane.FormulaError) as raised:
        lorvane.apply(df, {"out": formula})
    error = raised.value
    assert error.name == "out" and error.formula == formula and error.position == place
    assert formula in str(error) and "\n" + " " * place + "^" in str(error)


def test_apply_call_failure_raises_with_the_row():
    df = pd.DataFrame({"t": ["a", "b", "c"]})
    with pytest.raises(lorvane.LorvaneError, match="r: ") as raised:
        lorvane.apply(df, {"r": "lvREVERSE({1,2})"})
    assert raised.value.row == 0


def test_apply_refuses_cells_no_worksheet_holds():
    df = pd.DataFrame({"when": pd.to_datetime(["2024-01-01"])})
    with pytest.raises(TypeError, match="column 'when', row 0: .*datetime64"):
        lorvane.apply(df, {"w": "lvREVERSE([when])"})


def test_numbers_from_unaligned_memory():
    # A float64 array one byte into its buffer, as unpickled partitions can be.
    raw = np.zeros(8 * 3 + 1, dtype=np.uint8)
    numbers = raw[1:].view(np.float64)
    numbers[:] = [1.0, np.nan, 3.0]
    assert lorvane.lvST.map(numbers) == ["1st", "#VALUE!", "3rd"]


@pytest.mark.parametrize("frame, formulas, error, message", [
    (pd.Series(["a"], name="x"), {"y": "lvREVERSE([x])"}, TypeError, "DataFrame, not a Series"),
    ({"x": ["a"]}, {"y": "lvREVERSE([x])"}, TypeError, "DataFrame, not a dict"),
    (pd.DataFrame({"x": ["a"]}), ["lvREVERSE([x])"], TypeError, "dict of result name to formula"),
    (pd.DataFrame({"x": ["a"]}), {"y": 5}, TypeError, "formula of 'y' is not a str"),
    # A result named like two columns could stand for either.
    (pd.DataFrame([["a", "b"]], columns=["x", "x"]), {"x": "lvREVERSE(A)"}, ValueError,
     r'the result "x" has the name of 2 input columns \(A, B\)'),
    # A reference to a name that two columns have stands for neither.
    (pd.DataFrame([["a", "b"]], columns=["x", "x"]), {"y": "lvREVERSE([x])"}, ValueError,
     r'the column name \[x\] is the header of more than one column \(A, B\); use its letter'),
])
def test_apply_refuses_what_it_cannot_do(frame, formulas, error, message):
    with pytest.raises(error, match=message):
        lorvane.apply(frame, formulas)


def test_apply_with_duplicate_columns_that_do_not_clash(cli, tmp_path):
    df = pd.DataFrame([["a b", "c d", "x"]], columns=["n", "n", "other"])
    result = lorvane.apply(df, {"other": "lvREVERSE(B)", "w": "lvGETWORD(A, 2)"})
    assert list(result.columns) == ["n", "n", "other", "w"]
    assert list(result.iloc[0]) == ["a b", "c d", "d c", "b"]
    # The command line: the same columns, and the same refusal of a clashing name.
    path = tmp_path / "twice.csv"
    path.write_text("n,n,other\na b,c d,x\n")
    out = subprocess.run([cli, "apply", str(path), "--formula", "other=lvREVERSE(B)", "--formula", "w=lvGETWORD(A, 2)"],
                         capture_output=True, check=True).stdout.decode()
    assert out.splitlines() == ["n,n,other,w", "a b,c d,d c,b"]
    refused = subprocess.run([cli, "apply", str(path), "--formula", "n=lvREVERSE(A)"], capture_output=True)
    assert refused.returncode == 2
    assert 'the result "n" has the name of 2 input columns (A, B)' in refused.stderr.decode()
    with pytest.raises(ValueError, match=r'the result "n" has the name of 2 input columns \(A, B\)'):
        lorvane.apply(pd.read_csv(path, header=None, skiprows=1, names=["n", "n2", "other"]).set_axis(
            ["n", "n", "other"], axis=1), {"n": "lvREVERSE(A)"})


def test_results_that_are_cells_show_the_cells_value(cli, tmp_path):
    df = pd.DataFrame({"a": ["y", "abc12", None]})
    formulas = {"s": "[a]", "r": 'lvREGEX([a], "[0-9]+", , "#", -1, [a])'}
    result = lorvane.apply(df, formulas)
    assert list(result["s"]) == ["y", "abc12", None]
    assert list(result["r"]) == ["y", "abc#", None]
    path = tmp_path / "a.csv"
    df.to_csv(path, index=False)
    expected = cli_apply(cli, path, formulas)
    assert list(as_cells(result[["s", "r"]])["r"]) == list(expected["r"])
    assert list(as_cells(result[["s", "r"]])["s"]) == list(expected["s"])
    # .map gives the same: a one-cell Range as its value, a block as a Matrix.
    cell = lorvane.Range([["kept"]])
    assert lorvane.lvREGEX.map(["x", "1"], "[0-9]+", not_found_return=cell) == ["kept", 1.0]
    block = lorvane.Range([["p", "q"]])
    assert lorvane.lvREGEX.map(["x"], "[0-9]+", not_found_return=block) == [lorvane.Matrix([["p", "q"]])]


def test_map_pairs_series_by_one_index():
    a = pd.Series(["a b", "c d"], index=[10, 20])
    same = pd.Series([1, 2], index=[10, 20])
    assert list(lorvane.lvGETWORD.map(a, same)) == ["a", "d"]
    with pytest.raises(ValueError, match="different indexes"):
        lorvane.lvGETWORD.map(a, pd.Series([1, 2], index=[20, 10]))
    with pytest.raises(ValueError, match="different indexes"):
        lorvane.lvGETWORD.map(a, nth_word=pd.Series([1, 2]))
    # A list or an array beside a Series pairs by position, as it has no index.
    assert list(lorvane.lvGETWORD.map(a, [2, 1])) == ["b", "c"]


def test_one_rule_for_jobs():
    import inspect
    import lorvane.dask as lorvane_dask
    for function in (lorvane.apply, lorvane.match, lorvane_dask.apply, lorvane_dask.match, lorvane.lvGETWORD.map):
        assert inspect.signature(function).parameters["jobs"].default is None, function
    for function in (lorvane.apply, lorvane_dask.apply, lorvane_dask.match, lorvane.lvGETWORD.map):
        assert lorvane._columns.JOBS_RULE in function.__doc__, function
    assert lorvane._columns.partition_jobs(None) == 1
    assert lorvane.lvGETWORD.map(["a b"], 2, jobs=2**70) == ["b"]  # more threads than rows: as many as help
    assert lorvane._columns.jobs_or_default(None) == lorvane._columns.default_jobs()


def test_ctrl_c_ends_the_rows_and_the_package_goes_on():
    # The calling thread looks for signals between blocks of rows: a KeyboardInterrupt
    # raised while the rows run (here by another thread, as Ctrl-C would) ends the run
    # with that exception, on one thread and on several, and the next call is whole.
    rng = random.Random(11)
    texts = ["".join(rng.choice("ab") for _ in range(3000)) for _ in range(64)]
    for jobs in (1, 4):
        started = threading.Event()

        def interrupt():
            started.wait()
            _thread.interrupt_main()

        helper = threading.Thread(target=interrupt)
        helper.start()
        with pytest.raises(KeyboardInterrupt):
            started.set()
            lorvane.lvFUZZYCOMPARE.map(texts, list(reversed(texts)), 3, jobs=jobs)
        helper.join()
        assert lorvane.lvFUZZYCOMPARE.map(["Acme", "Initech"], ["Acme", "Initrode"], 3, jobs=jobs) == [1.0, 0.625]

"""The formula language of `lorvane apply` over the rows of a DataFrame."""

from . import _core
from ._columns import JOBS_RULE, column_values, jobs_or_default


def apply(df, formulas, jobs=None):
    """Evaluates formulas of the `lorvane apply` language on every row of the DataFrame `df`
    and gives a new DataFrame with a column for each: added after the others, or in the
    place of the column of the same name.

        lorvane.apply(df, {"surname": 'lvGETWORD([name], 1, , , TRUE)',
                           "spaces": 'lvCOUNTINCELL(C, " ")'})

    [name] is the column named "name", a bare letter (C) the column at that place. A cell is
    its column's value as pandas holds it: a number is a Number, a str Text, a bool a
    Boolean, a missing value (None, NaN, pd.NA) Empty. Results are Python values as a
    worksheet cell shows them (column dtype object): a result that is a cell reference (a
    not_found_return given as [name]) is the cell's value. A formula that cannot be read,
    or that names no column, raises lorvane.FormulaError with the formula and the place; a
    result named like two or more columns of df raises ValueError naming them, as the
    command line refuses it; a call that ends with a failure status raises
    lorvane.LorvaneError with the row. jobs: """
    import pandas

    if not isinstance(df, pandas.DataFrame):
        what = "a Series (Series.to_frame() makes a DataFrame of it)" if isinstance(df, pandas.Series) else \
            f"a {type(df).__name__}"
        raise TypeError(f"lorvane.apply takes a pandas DataFrame, not {what}")
    if not hasattr(formulas, "items") or not callable(formulas.items):
        raise TypeError(f"lorvane.apply takes its formulas as a dict of result name to formula, not a "
                        f"{type(formulas).__name__}")
    names = [str(name) for name in formulas]
    if len(set(names)) != len(names):
        twice = next(name for name in names if names.count(name) > 1)
        raise ValueError(f"the result {twice!r} is given twice")
    texts = [formulas[name] for name in formulas]
    for name, text in zip(names, texts):
        if not isinstance(text, str):
            raise TypeError(f"the formula of {name!r} is not a str")
    table = _core.FormulaTable(names, texts, [str(column) for column in df.columns])
    columns = [column_values(df.iloc[:, c])[0] for c in table.referenced_columns]
    results = table.evaluate(columns, len(df), jobs_or_default(jobs))
    out = df.copy(deep=False)
    for name, place, values in zip(names, table.result_columns, results):
        column = pandas.Series(values, index=df.index, dtype=object)
        if place is None:
            out[name] = column
        else:
            out.isetitem(place, column)  # by place: the column whose name str() gives
    return out


apply.__doc__ += JOBS_RULE

"""The formula language of `lorvane apply` over the rows of a DataFrame."""

from . import _core
from ._columns import column_values, jobs_or_default


def apply(df, formulas, jobs=None):
    """Evaluates formulas of the `lorvane apply` language on every row of the DataFrame `df`
    and gives a new DataFrame with a column for each: added after the others, or in the
    place of the column of the same name.

        lorvane.apply(df, {"surname": 'lvGETWORD([name], 1, , , TRUE)',
                           "spaces": 'lvCOUNTINCELL(C, " ")'})

    [name] is the column named "name", a bare letter (C) the column at that place. A cell is
    its column's value as pandas holds it: a number is a Number, a str Text, a bool a
    Boolean, a missing value (None, NaN, pd.NA) Empty. Results are Python values as the
    functions give them (column dtype object). A formula that cannot be read, or that names
    no column, raises lorvane.FormulaError with the formula and the place; a call that ends
    with a failure status raises lorvane.LorvaneError with the row. jobs: the threads to
    use (default: the cores this process may use)."""
    import pandas

    names = [str(name) for name in formulas]
    texts = [formulas[name] for name in formulas]
    for name, text in zip(names, texts):
        if not isinstance(text, str):
            raise TypeError(f"the formula of {name!r} is not a str")
    table = _core.FormulaTable(names, texts, [str(column) for column in df.columns])
    columns = [column_values(df.iloc[:, c])[0] for c in table.referenced_columns]
    results = table.evaluate(columns, len(df), jobs_or_default(jobs))
    out = df.copy(deep=False)
    for name, values in zip(names, results):
        out[name] = pandas.Series(values, index=df.index, dtype=object)
    return out

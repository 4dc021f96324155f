"""The package over Dask DataFrames: each partition computed with lorvane.apply, on
whatever scheduler the caller has set up (threads, processes, a distributed.Client of a
cluster). Every worker needs the package importable (installed, or on its PYTHONPATH)."""

from . import _frames


def apply(ddf, formulas, jobs=1):
    """lorvane.apply on every partition of the Dask DataFrame `ddf`, lazily: gives a Dask
    DataFrame with the formulas' columns (dtype object), rows in their order.

    The formulas are read and tied to the columns at once, so a formula that cannot be
    read raises lorvane.FormulaError here and not on a worker. jobs: threads per partition;
    1 by default, as Dask runs partitions side by side."""
    meta = _frames.apply(ddf._meta, formulas, jobs=1)
    return ddf.map_partitions(_frames.apply, formulas, jobs=jobs, meta=meta)


# The fuzzy join over a Dask DataFrame, match(left_ddf, right_df, ...), goes here with
# lorvane.match: each left partition matched against the whole right frame.

"""The package over Dask DataFrames: each partition computed with lorvane.apply or
lorvane.match, on whatever scheduler the caller has set up (threads, processes, a
distributed.Client of a cluster). Every worker needs the package importable (installed,
or on its PYTHONPATH)."""

from . import _frames, _match
from ._columns import JOBS_RULE, partition_jobs


def apply(ddf, formulas, jobs=None):
    """lorvane.apply on every partition of the Dask DataFrame `ddf`, lazily: gives a Dask
    DataFrame with the formulas' columns (dtype object), rows in their order.

    The formulas are read and tied to the columns at once, so a formula that cannot be
    read raises lorvane.FormulaError here and not on a worker. jobs: """
    meta = _frames.apply(ddf._meta, formulas, jobs=1)
    return ddf.map_partitions(_frames.apply, formulas, jobs=partition_jobs(jobs), meta=meta)


apply.__doc__ += JOBS_RULE


def match(left_ddf, right_df, on="name", right_on=None, top=1, min_score=0.666666666666666, block=None,
          right_columns=None, inner=False, jobs=None):
    """lorvane.match of every partition of the Dask DataFrame `left_ddf` against the whole
    pandas DataFrame `right_df`, lazily: gives a Dask DataFrame with the columns of
    lorvane.match, rows in left's order.

    The right frame's columns that the join reads go to the workers once, as one piece of
    the graph, and each worker indexes them once for all the partitions it matches. The
    columns are looked up at once, so a name that is not there raises here. jobs: """
    import dask

    table, left_key, left_blocks = _match.prepare(left_ddf.columns, right_df, on, right_on, block, right_columns)
    options = dict(top=top, min_score=min_score, inner=inner)
    meta = _match.join(left_ddf._meta, table, left_key, left_blocks, jobs=1, **options)
    shared = dask.delayed(table, pure=True)
    return left_ddf.map_partitions(_match.join, shared, left_key, left_blocks, jobs=partition_jobs(jobs), meta=meta,
                                   **options)


match.__doc__ += JOBS_RULE

"""Columns as the extension reads them: a pandas Series or numpy array becomes a list or
a float64 array (numbers straight from memory, NaN as Empty), and its index is kept for
the result."""

import os
import sys

import numpy


# The one rule for every jobs= of the package, as the docstrings state it.
JOBS_RULE = ("the threads of one call; None (the default) is every core this process may use, except in "
             "lorvane.dask's partitions, where it is 1, as Dask already runs partitions side by side.")


def default_jobs():
    """The cores this process may use."""
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def jobs_or_default(jobs):
    """The threads for `jobs` by JOBS_RULE, outside Dask."""
    if jobs is None:
        return default_jobs()
    if isinstance(jobs, bool) or not isinstance(jobs, int) or jobs < 1:
        raise ValueError("jobs is a number of threads, at least 1")
    return min(jobs, 1 << 16)  # the extension's pool starts far fewer threads than that anyway


def partition_jobs(jobs):
    """The threads for `jobs` by JOBS_RULE, in a Dask partition."""
    return 1 if jobs is None else jobs_or_default(jobs)


def _is_series(value):
    pandas = sys.modules.get("pandas")
    return pandas is not None and isinstance(value, pandas.Series)


def _array_values(array):
    kind = array.dtype.kind
    if kind == "f":
        return array
    if kind in "iu":
        return array.astype(numpy.float64)
    if kind in "mM":
        # Dates and times stay numpy's own values (which no function takes), not the counts
        # of nanoseconds that tolist() would give.
        return list(array)
    return array.tolist()


def column_values(value):
    """(values, index): the values of a column argument for the extension, and the pandas
    index when it is a Series; (value, None) unchanged for anything else."""
    if _is_series(value):
        if isinstance(value.dtype, numpy.dtype):
            return _array_values(value.to_numpy()), value.index
        # pandas' own dtypes (string, Int64, boolean, categories): their missing values
        # as None.
        return value.to_numpy(dtype=object, na_value=None).tolist(), value.index
    if isinstance(value, numpy.ndarray) and value.ndim == 1:
        return _array_values(value), None
    return value, None

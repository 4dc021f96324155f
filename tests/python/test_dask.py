"""lorvane.dask.apply on a real cluster of two worker processes, against lorvane.apply on
the whole frame and `lorvane apply` on the same CSV."""

import os
import pathlib

import pandas as pd
import pytest

import lorvane
from test_columns import FORMULAS, ROWS, as_cells, cli_apply, write_csv

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    # The workers are processes of their own, started afresh: they import the package
    # from the same place as this process.
    package_parent = str(pathlib.Path(lorvane.__file__).resolve().parents[1])
    paths = [package_parent] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]
    os.environ["PYTHONPATH"] = os.pathsep.join(paths)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            yield client


def test_dask_apply_on_worker_processes(client, cli, tmp_path):
    path = tmp_path / "people.csv"
    write_csv(path, ROWS * 200)
    df = pd.read_csv(path)
    ddf = dd.from_pandas(df, npartitions=6)

    lazy = lorvane.dask.apply(ddf, FORMULAS)
    assert list(lazy.columns) == list(lorvane.apply(df.head(0), FORMULAS).columns)
    assert (lazy.dtypes[list(FORMULAS)] == object).all()

    worker_pids = set(client.run(os.getpid).values())
    assert len(worker_pids) == 2 and os.getpid() not in worker_pids
    computed_on = client.compute(lazy.map_partitions(lambda part: pd.Series([os.getpid()]), meta=(None, "int64")))
    assert set(computed_on.result()) <= worker_pids

    result = lazy.compute()
    whole = lorvane.apply(df, FORMULAS)
    pd.testing.assert_frame_equal(result, whole)
    expected = cli_apply(cli, path, FORMULAS)
    for name in FORMULAS:
        assert list(as_cells(result[[name]])[name]) == list(expected[name]), name


def test_dask_apply_reads_the_formulas_at_once():
    ddf = dd.from_pandas(pd.DataFrame({"name": ["a b"]}), npartitions=1)
    with pytest.raises(lorvane.FormulaError):
        lorvane.dask.apply(ddf, {"x": "lvGETWORD([nope], 1)"})


@pytest.mark.parametrize("scheduler", ["sync", "threads"])
def test_dask_apply_on_other_schedulers(scheduler):
    df = pd.DataFrame({"name": [f"first{i} second{i}" for i in range(500)], "n": range(500)})
    lazy = lorvane.dask.apply(dd.from_pandas(df, npartitions=3), {"w": "lvGETWORD([name], 2)", "st": "lvST([n])"})
    pd.testing.assert_frame_equal(lazy.compute(scheduler=scheduler), lorvane.apply(df, {"w": "lvGETWORD([name], 2)",
                                                                                      "st": "lvST([n])"}))

"""lorvane.dask.apply and lorvane.dask.match on a real cluster of two worker processes,
against lorvane.apply and lorvane.match on the whole frame and `lorvane apply` and
`lorvane match` on the same CSV files."""

import os
import pathlib

import pandas as pd
import pytest

import lorvane
from test_columns import FORMULAS, ROWS, as_cells, cli_apply, write_csv
from test_match import as_rows, cli_match, generated_pair, read_texts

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


def test_dask_match_on_worker_processes(client, cli, tmp_path):
    left_path, right_path = generated_pair(tmp_path, left_rows=600)
    left, right = read_texts(left_path), read_texts(right_path)
    options = dict(on="name", right_on="full_name", top=3, block=("land", "country"), right_columns=["id", "city"])
    lazy = lorvane.dask.match(dd.from_pandas(left, npartitions=5), right, **options)
    whole = lorvane.match(left, right, **options)
    assert list(lazy.columns) == list(whole.columns)
    assert (lazy.dtypes == whole.dtypes).all()

    result = lazy.compute()
    pd.testing.assert_frame_equal(result, whole)
    status, expected = cli_match(cli, left_path, right_path, "--on", "name=full_name", "--top", "3",
                                 "--block", "land=country", "--right-columns", "id,city")
    assert status == 0 and as_rows(result) == expected


def test_dask_match_looks_up_the_columns_at_once():
    ddf = dd.from_pandas(pd.DataFrame({"name": ["a b"]}), npartitions=1)
    with pytest.raises(KeyError, match="right has no column"):
        lorvane.dask.match(ddf, pd.DataFrame({"company": ["a"]}), on="name")


def test_dask_apply_reads_the_formulas_at_once():
    ddf = dd.from_pandas(pd.DataFrame({"name": ["a b"]}), npartitions=1)
    with pytest.raises(lorvane.FormulaError):
        lorvane.dask.apply(ddf, {"x": "lvGETWORD([nope], 1)"})


@pytest.mark.parametrize("scheduler", ["sync", "threads"])
def test_dask_match_on_other_schedulers(scheduler, tmp_path):
    left, right = (read_texts(path) for path in generated_pair(tmp_path))
    lazy = lorvane.dask.match(dd.from_pandas(left, npartitions=3), right, on="name", right_on="full_name", inner=True)
    pd.testing.assert_frame_equal(lazy.compute(scheduler=scheduler),
                                  lorvane.match(left, right, on="name", right_on="full_name", inner=True))


@pytest.mark.parametrize("scheduler", ["sync", "threads"])
def test_dask_apply_on_other_schedulers(scheduler):
    df = pd.DataFrame({"name": [f"first{i} second{i}" for i in range(500)], "n": range(500)})
    lazy = lorvane.dask.apply(dd.from_pandas(df, npartitions=3), {"w": "lvGETWORD([name], 2)", "st": "lvST([n])"})
    pd.testing.assert_frame_equal(lazy.compute(scheduler=scheduler), lorvane.apply(df, {"w": "lvGETWORD([name], 2)",
                                                                                      "st": "lvST([n])"}))

"""lorvane.match against `lorvane match` on the same pair of CSV files: the sample pair and
a generated one with blocks and top 3; the join's edge cases."""

import csv
import random
import subprocess
import warnings

import pandas as pd
import pytest

import lorvane
from conftest import ROOT

SAMPLES = ROOT / "samples"
FIRST = ["Anna", "Peter", "José", "Lily", "Ola", "Mary", "John", "Grace", "Ahmed", "Chen"]
LAST = ["Smith", "Jones", "Álvarez García", "Wei", "Nordmann", "O'Brien", "Schmidt", "Okafor", "Kowalski", "Lee"]


def misspelt(name, rng):
    """The name with one unit dropped, doubled or swapped with the next, or as it is."""
    i = rng.randrange(len(name))
    kind = rng.randrange(4)
    if kind == 0:
        return name[:i] + name[i + 1:]
    if kind == 1:
        return name[:i] + name[i] + name[i:]
    if kind == 2 and i + 1 < len(name):
        return name[:i] + name[i + 1] + name[i] + name[i + 2:]
    return name


def generated_pair(directory, seed=7, right_rows=300, left_rows=200):
    """left.csv and right.csv: misspelt names against clean ones, a country to block on,
    some empty keys, and an id column in both (so that right's gets the prefix)."""
    rng = random.Random(seed)
    countries = ["US", "UK", "DE"]
    right = [["id", "full_name", "country", "city"]]
    for r in range(right_rows):
        name = f"{rng.choice(FIRST)} {rng.choice(LAST)}" if r % 37 else ""
        right.append([f"R{r}", name, rng.choice(countries), rng.choice(["Paris", "Lagos", "Oslo", ""])])
    left = [["id", "name", "land"]]
    for r in range(left_rows):
        source = rng.choice(right[1:])
        name = misspelt(source[1], rng) if source[1] and r % 5 else f"{rng.choice(FIRST)} {rng.choice(LAST)}"
        left.append([f"L{r}", name if r % 41 else "", source[2] if r % 7 else rng.choice(countries)])
    paths = directory / "left.csv", directory / "right.csv"
    for path, rows in zip(paths, (left, right)):
        with open(path, "w", newline="", encoding="utf-8") as f:
            csv.writer(f, lineterminator="\n").writerows(rows)
    return paths


def read_texts(path):
    """A CSV file as pandas holds it when every cell is read as its text."""
    return pd.read_csv(path, dtype=str, keep_default_na=False)


def cli_match(cli, left, right, *options):
    run = subprocess.run([cli, "match", str(left), str(right), "--no-progress", *options],
                         capture_output=True, text=True, encoding="utf-8")
    return run.returncode, list(csv.reader(run.stdout.splitlines()))


def as_rows(df):
    """The frame as `lorvane match` writes it: a header, then each cell's text."""
    def text(value):
        return "" if value is None or (not isinstance(value, str) and pd.isna(value)) else lorvane.cell_text(value)
    return [[str(c) for c in df.columns]] + [[text(v) for v in row] for row in df.itertuples(index=False)]


def test_the_sample_pair_as_the_command_line_joins_it(cli):
    orders, companies = read_texts(SAMPLES / "orders.csv"), read_texts(SAMPLES / "companies.csv")
    status, expected = cli_match(cli, SAMPLES / "orders.csv", SAMPLES / "companies.csv",
                                 "--on", "customer=company", "--right-columns", "id")
    assert status == 0
    result = lorvane.match(orders, companies, on="customer", right_on="company", right_columns=["id"])
    assert as_rows(result) == expected
    assert list(result.index) == list(orders.index)
    assert str(result["match_row"].dtype) == "Int64" and result["match_score"].dtype == float


@pytest.mark.parametrize("options, keywords", [
    (["--top", "3", "--block", "name=land"], dict(top=3)),
    (["--top", "3", "--block", "name=land", "--inner", "--min-score", "0.8"], dict(top=3, inner=True, min_score=0.8)),
    (["--min-score", "0.5"], dict(min_score=0.5)),
])
@pytest.mark.parametrize("jobs", [1, 4])
def test_a_generated_pair_as_the_command_line_joins_it(cli, tmp_path, options, keywords, jobs):
    left_path, right_path = generated_pair(tmp_path)
    left, right = read_texts(left_path), read_texts(right_path)
    # The block is on the country: left's column "land", right's "country".
    options = [o.replace("name=land", "land=country") for o in options]
    block = ("land", "country") if "--block" in options else None
    status, expected = cli_match(cli, left_path, right_path, "--on", "name=full_name",
                                 "--right-columns", "id,city", *options)
    assert status == 0
    result = lorvane.match(left, right, on="name", right_on="full_name", right_columns=["id", "city"], block=block,
                           jobs=jobs, **keywords)
    assert as_rows(result) == expected
    assert "right_id" in result.columns and len(expected) > 100


def test_a_search_past_the_budget_shows_value_and_warns(cli, tmp_path):
    rng = random.Random(5)
    keys = ["".join(rng.choice("ABCD") for _ in range(2000)) for _ in range(100)]
    right = pd.DataFrame({"k": keys})
    left = pd.DataFrame({"k": ["ABBA", keys[0].replace("A", "B"), "BAD"]})
    right.to_csv(tmp_path / "right.csv", index=False)
    left.to_csv(tmp_path / "left.csv", index=False)
    status, expected = cli_match(cli, tmp_path / "left.csv", tmp_path / "right.csv", "--on", "k", "--top", "100",
                                 "--min-score", "0")
    assert status == 1
    with pytest.warns(RuntimeWarning, match="^1 left row shows #VALUE! because its search failed; the first: row 1: "
                                             "The comparison would take too long"):
        result = lorvane.match(left, right, on="k", top=100, min_score=0)
    assert as_rows(result) == expected
    failed = result[result["match_row"].astype(str) == "#VALUE!"]
    assert len(failed) == 1 and list(failed.iloc[0, 1:]) == ["#VALUE!"] * 4


def test_missing_and_numeric_keys_and_blocks():
    left = pd.DataFrame({"name": ["Smith", None, float("nan"), 12.5, ""], "zip": [1, 1, 2, 2, 1]})
    right = pd.DataFrame({"name": ["SMITH", "12.5", None, "Smyth"], "zip": [1.0, 2.0, 1.0, 2.0]})
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        result = lorvane.match(left, right, block="zip", right_columns=[])
    # A missing or empty key matches nothing; 12.5 is the text "12.5"; the zip 1 and 1.0
    # are one block; right's key column gets the prefix.
    assert list(result["match_row"].astype(object).where(result["match_row"].notna(), None)) == [1, None, None, 2, None]
    assert list(result["right_name"])[:1] == ["SMITH"] and pd.isna(result["right_name"][1])
    assert result.columns[-3:].tolist() == ["match_row", "match_score", "right_name"]


def test_blocks_compare_texts_unit_for_unit():
    # Two lone surrogates are two blocks; a character above U+FFFF is one.
    left = pd.DataFrame({"name": ["Smith", "Smith", "Smith"], "b": ["\ud800", "x\U0001F600", "\ud801"]})
    right = pd.DataFrame({"name": ["Smith", "Smith"], "b": ["\ud801", "x\U0001F600"]})
    assert list(lorvane.match(left, right, block="b")["match_row"].astype(object).fillna(0)) == [0, 2, 1]


def test_empty_frames_and_bad_arguments():
    right = pd.DataFrame({"name": ["Smith"], "id": [7]})
    empty = lorvane.match(pd.DataFrame({"name": pd.Series([], dtype=object)}), right, right_columns="id", top=2)
    assert empty.columns.tolist() == ["name", "match_rank", "match_row", "match_score", "right_name", "id"]
    assert len(empty) == 0
    unmatched = lorvane.match(pd.DataFrame({"name": ["Smith"]}), right.head(0))
    assert unmatched["match_row"].isna().all() and len(unmatched) == 1
    assert len(lorvane.match(pd.DataFrame({"name": ["Smith"]}), right.head(0), inner=True)) == 0
    with pytest.raises(KeyError, match="right has no column 'nope'"):
        lorvane.match(pd.DataFrame({"name": ["x"]}), right, right_on="nope")
    with pytest.raises(KeyError, match="left has no column 'country'"):
        lorvane.match(pd.DataFrame({"name": ["x"]}), right, block="country")
    with pytest.raises(ValueError, match="top"):
        lorvane.match(pd.DataFrame({"name": ["x"]}), right, top=0)


@pytest.mark.parametrize("left_columns, options, message", [
    (["name", "match_row"], {}, "left table has a column named match_row"),
    (["name", "match_score"], {}, "left table has a column named match_score"),
    (["name", "match_rank"], {"top": 2}, "left table has a column named match_rank"),
    (["name", "country", "right_country"], {"right_columns": "country"}, "two columns named right_country"),
    (["name"], {"right_columns": ["id", "id"]}, "two columns named id"),
    (["name"], {"right_columns": "name"}, "two columns named right_name"),
])
def test_clashing_column_names_are_errors_as_on_the_command_line(cli, tmp_path, left_columns, options, message):
    left = pd.DataFrame([["Acme"] + ["x"] * (len(left_columns) - 1)], columns=left_columns)
    right = pd.DataFrame({"name": ["Acme"], "country": ["UK"], "id": [1]})
    with pytest.raises(ValueError, match=message):
        lorvane.match(left, right, **options)
    # The command line refuses the same pair with the same words.
    left.to_csv(tmp_path / "left.csv", index=False)
    right.to_csv(tmp_path / "right.csv", index=False)
    argv = [str(tmp_path / "left.csv"), str(tmp_path / "right.csv"), "--on", "name"]
    if "top" in options:
        argv += ["--top", str(options["top"])]
    if "right_columns" in options:
        shown = options["right_columns"]
        argv += ["--right-columns", shown if isinstance(shown, str) else ",".join(shown)]
    done = subprocess.run([cli, "match", "--no-progress", *argv], capture_output=True, text=True)
    assert done.returncode == 2 and message in done.stderr
    # match_rank without top is no clash: the join writes no rank.
    if left_columns[-1] == "match_rank":
        assert lorvane.match(left, right).columns.tolist() == ["name", "match_rank", "match_row", "match_score",
                                                               "right_name"]


def test_frames_and_scores_of_the_wrong_kind():
    right = pd.DataFrame({"name": ["Smith"]})
    left = pd.DataFrame({"name": ["Smith"]})
    with pytest.raises(TypeError, match="left is a pandas DataFrame, not pandas.*Series"):
        lorvane.match(left["name"], right)
    with pytest.raises(TypeError, match="right is a pandas DataFrame, not pandas.*Series"):
        lorvane.match(left, right["name"])
    with pytest.raises(TypeError, match="left is a pandas DataFrame, not builtins.list"):
        lorvane.match(["Smith"], right)
    twice = pd.DataFrame([["Smith", "x"]], columns=["name", "name"])
    with pytest.raises(ValueError, match="left has more than one column named 'name'"):
        lorvane.match(twice, right)
    with pytest.raises(ValueError, match="right has more than one column named 'name'"):
        lorvane.match(left, twice)
    for score in [float("nan"), -0.1, 1.5, "0.5", True]:
        with pytest.raises(ValueError, match="min_score is a score from 0 to 1"):
            lorvane.match(left, right, min_score=score)
    assert lorvane.match(left, right, min_score=1)["match_row"].tolist() == [1]


def test_equal_right_keys_are_one_entry_and_keep_their_rows_in_order():
    # 200,000 copies of one name (its case varying) and one other: one comparison for the
    # copies, whose first rows come first, as the command line gives them.
    names = ["Acme Corporation", "ACME CORPORATION", "acme corporation"] * 66_667
    names[10] = "Acme Corporation Ltd"
    right = pd.DataFrame({"name": names})
    out = lorvane.match(pd.DataFrame({"name": ["Acme Corporation", "acme corporation ltd"]}), right, top=3)
    assert out["match_row"].tolist() == [1, 2, 3, 11, 1, 2]
    assert out["match_score"].tolist()[:4] == [1.0, 1.0, 1.0, 1.0]
    assert lorvane.lvFUZZYVLOOKUP("acme corporation", [[n] for n in names[:5000]], 1, 1, 0, 2) == 1

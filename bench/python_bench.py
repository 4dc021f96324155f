"""The Python package against what a pandas user writes today, on the same generated
names in the same process, with the ratio of each (lorvane's time over the peer's: below
1.00 means lorvane is faster). Medians of RUNS runs, lorvane's and the peer's in turn;
nothing here asserts a figure.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py     ROWS=200000 RUNS=5
    ONLY=fuzzy taskset -c 10 ...     just the rows named (word, fuzzy, scalar, match, memory)

  - lorvane.lvGETWORD.map(s, 2) against s.str.split().str[1]
  - lorvane.lvFUZZYCOMPARE.map(a, b, 5) against [Levenshtein.ratio(x, y) for x, y in zip(a, b)]
    (python3-levenshtein: a different score, but the fastest one a user would script), on
    lists and on pandas Series of the same pairs
  - the cost per row of a scalar call from Python, beside the cost per row of .map
  - lorvane.match of 2,000 misspelt names against 20,000 (bench/match_names.py) against
    `lorvane match` on the same files, the CSV files read by pandas beforehand: what the
    binding costs over the command line's own run
  - peak memory of .map and apply at two sizes, each in a process of its own: the memory
    per row should stay the same when the rows double
"""

import os
import pathlib
import random
import statistics
import subprocess
import sys
import tempfile
import time

import Levenshtein
import pandas as pd

import lorvane

ROWS = int(os.environ.get("ROWS", 200_000))
RUNS = int(os.environ.get("RUNS", 5))
ONLY = set(os.environ.get("ONLY", "word,fuzzy,scalar,match,memory").split(","))

FIRST = "Anna Peter Maria John Li Ola Sven Fatima Carlos Yuki Aisha Tom Emma Noah Mia José".split()
LAST = "Smith Jones Garcia Nordmann Wei Tanaka Okafor Muller Rossi Dubois Kowalski Silva Álvarez".split()
LETTERS = "abcdefghijklmnopqrstuvwxyz"


def names(rows, seed=11):
    rng = random.Random(seed)
    out = []
    for _ in range(rows):
        middle = f" {rng.choice(FIRST)}" if rng.random() < 0.3 else ""
        out.append(f"{rng.choice(FIRST)}{middle} {rng.choice(LAST)}")
    return out


def typo(text, rng):
    chars = list(text)
    for _ in range(rng.randint(0, 3)):
        i = rng.randrange(len(chars))
        edit = rng.random()
        if edit < 0.4:
            chars[i] = rng.choice(LETTERS)
        elif edit < 0.7 and len(chars) > 1:
            del chars[i]
        else:
            chars.insert(i, rng.choice(LETTERS))
    return "".join(chars)


def alternated_medians(works):
    """The median time of each work, the works run in turn RUNS times, so that a change in
    the machine's load falls on all of them alike."""
    times = [[] for _ in works]
    for _ in range(RUNS):
        for k, work in enumerate(works):
            start = time.perf_counter()
            work()
            times[k].append(time.perf_counter() - start)
    return [statistics.median(t) for t in times]


def compare(title, lorvane_work, peer_work, peer_name):
    runs = (("1 job", 1), (f"{lorvane._columns.default_jobs()} jobs", None))
    peer, *own = alternated_medians([peer_work] + [lambda jobs=jobs: lorvane_work(jobs) for _, jobs in runs])
    print(f"{title}  ({peer_name}: {peer * 1e3:.1f} ms)")
    for (label, _), mine in zip(runs, own):
        print(f"    lorvane {label:>9}: {mine * 1e3:8.1f} ms   ratio {mine / peer:5.2f}")


def status_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} in /proc/self/status")


def memory_child(what, rows):
    """Peak RSS growth of one operation over the resident size before it, in a process of
    its own (the input made first), the result included."""
    s = pd.Series(names(rows))
    df = pd.DataFrame({"name": s})
    lorvane.lvGETWORD.map(s[:1000], 2)  # the worker threads and their instances started
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")  # the peak starts again from the resident size now
    before = status_kib("VmRSS")
    if what == "map":
        result = lorvane.lvGETWORD.map(s, 2)
    else:
        result = lorvane.apply(df, {"surname": "lvGETWORD([name], 1, , , TRUE)", "n": 'lvCOUNTINCELL([name], " ")'})
    print(status_kib("VmHWM") - before, len(result))


def compare_match():
    here = pathlib.Path(__file__).resolve().parent
    cli = os.environ.get("LORVANE_CLI", str(here.parent / "build" / "hosts" / "cli" / "lorvane"))
    with tempfile.TemporaryDirectory() as work:
        clean, queries = pathlib.Path(work) / "clean.csv", pathlib.Path(work) / "queries.csv"
        subprocess.run([sys.executable, str(here / "match_names.py"), "20000", "2000", str(clean), str(queries)],
                       check=True)
        right = pd.read_csv(clean, dtype=str, keep_default_na=False)
        left = pd.read_csv(queries, dtype=str, keep_default_na=False)
        command = [cli, "match", "--no-progress", "--jobs", "1", str(queries), str(clean), "--on", "query=name",
                   "--output", os.devnull]
        compare("fuzzy join, 2,000 queries against 20,000 names",
                lambda jobs: lorvane.match(left, right, on="query", right_on="name", jobs=jobs),
                lambda: subprocess.run(command, check=True), "lorvane match --jobs 1")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--memory":
        return memory_child(sys.argv[2], int(sys.argv[3]))

    print(f"{ROWS} generated names, medians of {RUNS} runs; ratio = lorvane's time / the peer's")
    s = pd.Series(names(ROWS))
    if "word" in ONLY:
        compare("2nd word", lambda jobs: lorvane.lvGETWORD.map(s, 2, jobs=jobs), lambda: s.str.split().str[1],
            "s.str.split().str[1]")

    rng = random.Random(5)
    a = names(ROWS, seed=12)
    b = [typo(x, rng) for x in a]
    if "fuzzy" in ONLY:
        compare("fuzzy score of pairs, lists", lambda jobs: lorvane.lvFUZZYCOMPARE.map(a, b, 5, jobs=jobs),
                lambda: [Levenshtein.ratio(x, y) for x, y in zip(a, b)], "Levenshtein.ratio loop")
        # The peer over the lists still: iterating the Series would make it slower.
        sa, sb = pd.Series(a), pd.Series(b)
        compare("fuzzy score of pairs, Series (a Series back)",
                lambda jobs: lorvane.lvFUZZYCOMPARE.map(sa, sb, 5, jobs=jobs),
                lambda: [Levenshtein.ratio(x, y) for x, y in zip(a, b)], "Levenshtein.ratio loop over the lists")

    if "scalar" in ONLY:
        few = a[:50_000]
        scalar, mapped, plain = (seconds / len(few) for seconds in alternated_medians([
            lambda: [lorvane.lvGETWORD(x, 2) for x in few], lambda: lorvane.lvGETWORD.map(few, 2, jobs=1),
            lambda: [x.split()[1:2] for x in few]]))
        print(f"per row, lvGETWORD: scalar call from Python {scalar * 1e6:.2f} us, .map with 1 job {mapped * 1e6:.2f} us "
              f"(a Python loop of str.split: {plain * 1e6:.2f} us)")

    if "match" in ONLY:
        compare_match()

    if "memory" not in ONLY:
        return
    print("peak memory growth (KiB per 1,000 rows), each in its own process:")
    for what in ("map", "apply"):
        figures = []
        for rows in (ROWS, 2 * ROWS):
            out = subprocess.run([sys.executable, __file__, "--memory", what, str(rows)], capture_output=True,
                                 text=True, check=True).stdout.split()
            figures.append((rows, int(out[0])))
        per = [f"{kib * 1000 / rows:.1f} at {rows} rows" for rows, kib in figures]
        print(f"    {what:>5}: " + ", ".join(per) + f"   (ratio of the two {figures[1][1] / max(1, figures[0][1]):.2f} "
              "for twice the rows)")


if __name__ == "__main__":
    main()

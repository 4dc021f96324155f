#!/usr/bin/python3
"""The brute force that people write for a fuzzy join, the peer of `lorvane match` in
bench/match_bench.sh: for each query, python3-Levenshtein's ratio against every clean
name, keeping the best. Prints query, best row and score as CSV.

    match_levenshtein_peer.py CLEAN_CSV QUERY_CSV
"""
import csv
import sys

import Levenshtein


def main():
    with open(sys.argv[1], newline="") as f:
        names = [row["name"] for row in csv.DictReader(f)]
    with open(sys.argv[2], newline="") as f:
        queries = [row["query"] for row in csv.DictReader(f)]
    ratio = Levenshtein.ratio
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["query", "best_row", "score"])
    for query in queries:
        best, best_score = 0, -1.0
        for row, name in enumerate(names):
            score = ratio(query, name)
            if score > best_score:
                best, best_score = row, score
        out.writerow([query, best + 1, best_score])


main()

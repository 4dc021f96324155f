#!/usr/bin/python3
"""Writes the name tables of bench/match_bench.sh: a clean list of person names, and
misspelt copies of some of them (one or two edits: a letter replaced, dropped, doubled
or two swapped; now and then in capitals). A fixed seed makes every run alike.

    match_names.py CLEAN_COUNT QUERY_COUNT CLEAN_CSV QUERY_CSV [SEED]
"""
import random
import sys

SYLLABLES = ("ab al an ar ba be bo ca chi da de do el en er fa fi ga gu ha ho ia in ja ka ki la le li lo "
             "ma me mi mo na ne ni no or pa pe ra re ri ro sa se si so ta te ti to tz va vi wa ya za zo").split()


def word(rng, count):
    return "".join(rng.choice(SYLLABLES) for _ in range(count)).capitalize()


def misspelt(rng, name):
    chars = list(name)
    for _ in range(rng.randint(1, 2)):
        at = rng.randrange(len(chars) - 1)
        edit = rng.randrange(4)
        if edit == 0:
            chars[at] = rng.choice("abcdefghijklmnopqrstuvwxyz")
        elif edit == 1:
            del chars[at]
        elif edit == 2:
            chars.insert(at, chars[at])
        else:
            chars[at], chars[at + 1] = chars[at + 1], chars[at]
    text = "".join(chars)
    return text.upper() if rng.randrange(5) == 0 else text


def main():
    clean_count, query_count = int(sys.argv[1]), int(sys.argv[2])
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else 20261225
    rng = random.Random(seed)
    names = [f"{word(rng, rng.randint(2, 3))} {word(rng, rng.randint(2, 4))}" for _ in range(clean_count)]
    with open(sys.argv[3], "w") as out:
        out.write("id,name\n")
        for i, name in enumerate(names, 1):
            out.write(f"{i},{name}\n")
    with open(sys.argv[4], "w") as out:
        out.write("query\n")
        for _ in range(query_count):
            out.write(misspelt(rng, rng.choice(names)) + "\n")


main()

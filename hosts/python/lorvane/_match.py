"""The fuzzy join of `lorvane match` over two DataFrames."""

import warnings

from . import _core
from ._columns import column_values, jobs_or_default

MATCH_CELLS = ("match_rank", "match_row", "match_score")


def _block_pairs(block):
    """[(left column, right column), ...] from None, a name, a (left, right) pair, a dict
    or a list of names and pairs."""
    if block is None:
        return []
    if isinstance(block, str) or isinstance(block, tuple):
        block = [block]
    elif isinstance(block, dict):
        block = list(block.items())
    pairs = []
    for item in block:
        if isinstance(item, tuple):
            if len(item) != 2:
                raise ValueError(f"a block pair is (left column, right column), not {item!r}")
            pairs.append(item)
        else:
            pairs.append((item, item))
    return pairs


def _check_frame(frame, side):
    """A TypeError for anything but a DataFrame, a ValueError for one whose columns are not
    each named once (a column would be two)."""
    import pandas

    if not isinstance(frame, pandas.DataFrame):
        raise TypeError(f"{side} is a pandas DataFrame, not {type(frame).__module__}.{type(frame).__qualname__}")
    repeated = frame.columns[frame.columns.duplicated()]
    if len(repeated):
        raise ValueError(f"{side} has more than one column named {repeated[0]!r}")


def _column(df, name, side):
    if name not in df.columns:
        raise KeyError(f"{side} has no column {name!r} (its columns: {list(df.columns)})")
    return column_values(df[name])[0]


class RightTable:
    """The right frame of a join as the join reads it: its key, block and shown columns,
    indexed when first searched. It pickles as its columns (a Dask worker builds its own
    index once, for every partition it matches)."""

    def __init__(self, right, key, blocks, shown):
        _check_frame(right, "right")
        wanted = list(dict.fromkeys([key, *blocks, *shown]))
        for name in wanted:
            if name not in right.columns:
                raise KeyError(f"right has no column {name!r} (its columns: {list(right.columns)})")
        self.frame = right[wanted].reset_index(drop=True)
        self.key, self.blocks, self.shown = key, list(blocks), list(shown)
        self._index = None

    def __getstate__(self):
        return {"frame": self.frame, "key": self.key, "blocks": self.blocks, "shown": self.shown}

    def __setstate__(self, state):
        self.__dict__.update(state, _index=None)

    def index(self):
        if self._index is None:
            self._index = _core.JoinIndex(_column(self.frame, self.key, "right"),
                                          [_column(self.frame, b, "right") for b in self.blocks])
        return self._index


def prepare(left_columns, right, on, right_on, block, right_columns):
    """The right side of a join, and the left frame's key and block columns."""
    pairs = _block_pairs(block)
    if right_columns is None:
        right_columns = []
    elif isinstance(right_columns, str):
        right_columns = [right_columns]
    right_key = on if right_on is None else right_on
    for name in [on, *(left for left, _ in pairs)]:
        if name not in left_columns:
            raise KeyError(f"left has no column {name!r} (its columns: {list(left_columns)})")
    table = right if isinstance(right, RightTable) else RightTable(
        right, right_key, [r for _, r in pairs], [right_key, *right_columns])
    return table, on, [left for left, _ in pairs]


def join(left, table, left_key, left_blocks, top=1, min_score=0.666666666666666, inner=False, jobs=None):
    """The join of the DataFrame `left` with a RightTable (lorvane.match after prepare)."""
    import numpy
    import pandas

    _check_frame(left, "left")
    if isinstance(top, bool) or not isinstance(top, int) or top < 1:
        raise ValueError("top is a number of matches, at least 1")
    if isinstance(min_score, bool) or not isinstance(min_score, (int, float)) or not 0 <= min_score <= 1:
        raise ValueError(f"min_score is a score from 0 to 1, not {min_score!r}")
    # The names of the join's columns, by the rule that the command line follows: a clash
    # is an error that names the column.
    names = _core.join_output_names([str(c) for c in left.columns], top != 1, [str(n) for n in table.shown])
    if len(left) == 0:
        rows = (numpy.zeros(0, dtype=numpy.int64),) * 3 + (numpy.zeros(0), numpy.zeros(0, dtype=bool), None, "")
    else:
        rows = table.index().find(_column(left, left_key, "left"), [_column(left, b, "left") for b in left_blocks],
                                  top, float(min_score), bool(inner), jobs_or_default(jobs))
    left_rows, ranks, right_rows, scores, failed, first_failed, message = rows

    out = left.take(left_rows)
    cells = []
    if top != 1:
        match_rank = pandas.array(ranks, dtype="Int64")
        match_rank[ranks == 0] = pandas.NA
        cells.append(match_rank)
    match_row = pandas.array(right_rows + 1, dtype="Int64")
    match_row[right_rows < 0] = pandas.NA
    cells += [match_row, scores]
    cells += [table.frame[name].array.take(right_rows, allow_fill=True) for name in table.shown]
    # A right column keeps its own name (not its text) when it is written under it.
    shown_names = [name if str(name) == written else written
                   for name, written in zip(table.shown, names[len(names) - len(table.shown):])]
    cells = dict(zip(names[:len(names) - len(table.shown)] + shown_names, cells))
    for name, values in cells.items():
        if failed.any():
            # A row whose search failed shows the trap's "#VALUE!" in its match cells, as
            # `lorvane match` writes it.
            values = numpy.asarray(values, dtype=object)
            values[failed] = "#VALUE!"
        out[name] = values
    if first_failed is not None:
        count = int(failed.sum())
        rows_failed = "1 left row shows #VALUE! because its search failed" if count == 1 else \
            f"{count} left rows show #VALUE! because their searches failed"
        warnings.warn(f"{rows_failed}; the first: row {first_failed}: {message}", RuntimeWarning, stacklevel=3)
    return out


def match(left, right, on="name", right_on=None, top=1, min_score=0.666666666666666, block=None, right_columns=None,
          inner=False, jobs=None):
    """The fuzzy join of `lorvane match`: each row of the DataFrame `left` with its best rows
    of the DataFrame `right`, comparing left's column `on` with right's column `right_on`
    (default the same name) by the score of lvFUZZYVLOOKUP (lvFUZZYCOMPARE of the two texts,
    return type 3, letter case ignored). A key is its cell's text; an empty or missing key
    matches nothing.

        lorvane.match(orders, companies, on="customer", right_on="company",
                      right_columns=["id"], block="country")

    The result has left's columns (and index), then match_rank (when top is not 1: the
    rank from 1), match_row (right's row, from 1), match_score, right's key column and the
    right_columns (a name that left has too gets the prefix right_; two columns of one name
    would be a ValueError that names it). A left row without a
    match gets one row with missing match cells, unless inner drops it; with top, up to
    that many rows in rank order. min_score: the least score of a match (above 0 too);
    block: columns whose values must be equal (a name, a (left, right) pair, or a list of
    them); jobs: the threads to use (default: the cores this process may use). A left row
    whose search reaches the comparison's work budget shows "#VALUE!" in its match cells,
    and a RuntimeWarning names the first."""
    _check_frame(left, "left")
    table, left_key, left_blocks = prepare(left.columns, right, on, right_on, block, right_columns)
    return join(left, table, left_key, left_blocks, top=top, min_score=min_score, inner=inner, jobs=jobs)

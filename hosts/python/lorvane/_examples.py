"""The method table's examples, written as worksheet formulas, as Python calls:
=lvGETWORD("one two three", 1, , , TRUE) becomes
lorvane.lvGETWORD("one two three", 1, search_from_right=True)."""

import re

_ERROR_CONSTANTS = {"#NULL!": "NULL", "#DIV/0!": "DIV0", "#VALUE!": "VALUE", "#REF!": "REF", "#NAME?": "NAME",
                    "#NUM!": "NUM", "#N/A": "NA"}
_NUMBER = re.compile(r"-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")
_REFERENCE = re.compile(r"\$?[A-Za-z]{1,3}\$?\d+")
_CALL_START = re.compile(r"=(lv[A-Za-z_]+)\(")


class _NotPython(ValueError):
    """A formula piece that has no Python form (an operator, a call of the host's own)."""


def _split(text, separators):
    """The pieces of `text` between top-level separators, quotes and brackets respected."""
    pieces, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c == '"':
            i = text.index('"', i + 1)
            while text.startswith('"', i + 1):  # a doubled quote stands for one
                i = text.index('"', i + 2)
        elif c in "({":
            depth += 1
        elif c in ")}":
            depth -= 1
        elif c in separators and depth == 0:
            pieces.append(text[start:i])
            start = i + 1
        i += 1
    pieces.append(text[start:])
    return pieces


def _closing(text, start):
    """The place of the parenthesis that closes the one before `start`."""
    depth, i = 1, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i = text.index('"', i + 1)
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    raise _NotPython(text[start:])


def _string(text):
    if "\\" in text and '"' not in text and not text.endswith("\\"):
        return 'r"' + text + '"'
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _value(piece, names):
    piece = piece.strip()
    if piece.startswith('"') and piece.endswith('"') and len(piece) >= 2:
        inner = piece[1:-1]
        if '"' in inner.replace('""', ""):
            raise _NotPython(piece)
        return _string(inner.replace('""', '"'))
    upper = piece.upper()
    if upper in ("TRUE", "FALSE"):
        return "True" if upper == "TRUE" else "False"
    if upper in _ERROR_CONSTANTS:
        return "lorvane." + _ERROR_CONSTANTS[upper]
    if _NUMBER.fullmatch(piece):
        return piece
    if piece.startswith("{") and piece.endswith("}"):
        rows = [[_value(cell, names) for cell in _split(row, ",")] for row in _split(piece[1:-1], ";")]
        if len(rows) == 1:
            return "[" + ", ".join(rows[0]) + "]"
        return "[" + ", ".join("[" + ", ".join(row) + "]" for row in rows) + "]"
    if _REFERENCE.fullmatch(piece):
        return piece  # a cell: the value it holds, as the example says
    call = _CALL_START.match("=" + piece)
    if call and piece.endswith(")") and call.group(1) in names:
        return _call(call.group(1), piece[len(call.group(1)) + 1:-1], names)
    raise _NotPython(piece)


def _call(name, inside, names):
    params = names[name]
    pieces = [] if not inside.strip() else _split(inside, ",")
    while pieces and not pieces[-1].strip():
        pieces.pop()
    has_list = any(param["is_list"] for param in params)
    written, keyword = [], False
    for i, piece in enumerate(pieces):
        if not piece.strip():
            if has_list:
                raise _NotPython(inside)
            keyword = True
            continue
        value = _value(piece, names)
        if keyword:
            if i >= len(params):
                raise _NotPython(inside)
            written.append(f"{params[i]['name']}={value}")
        else:
            written.append(value)
    return f"lorvane.{name}({', '.join(written)})"


def python_examples(text, methods):
    """`text` with each worksheet call (=lvNAME(...)) written as the Python call; a call
    that has no Python form stays as it is."""
    names = {method["name"]: method["params"] for method in methods}
    out, i = [], 0
    for match in _CALL_START.finditer(text):
        if match.start() < i or match.group(1) not in names:
            continue
        try:
            end = _closing(text, match.end())
            python = _call(match.group(1), text[match.end():end], names)
        except (_NotPython, ValueError):
            continue
        out.append(text[i:match.start()])
        out.append(python)
        i = end + 1
    out.append(text[i:])
    return "".join(out)

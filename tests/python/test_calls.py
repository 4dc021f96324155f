"""Calls: keywords, a list parameter's separate elements, lorvane.call against
`lorvane call` on the same calls, failures as exceptions, instances, help."""

import concurrent.futures
import inspect
import json
import math
import pydoc
import re
import subprocess

import pytest

import lorvane
from lorvane import MISSING, Array, Error, Matrix, Range


def to_json(value):
    if value is MISSING:
        return {"missing": True}
    if isinstance(value, Error):
        return {"error": value.code}
    if isinstance(value, float) and not math.isfinite(value):
        return {"number": "nan" if math.isnan(value) else ("inf" if value > 0 else "-inf")}
    if isinstance(value, Array):
        return {"array": [to_json(v) for v in value.items], "base": [value.base]}
    if isinstance(value, Range):
        return {"range": [[to_json(v) for v in row] for row in value.rows]}
    if isinstance(value, (list, tuple)):
        return {"array": [to_json(v) for v in value]}
    return value


def from_json(value):
    if isinstance(value, list):
        raise AssertionError("a bare JSON list is no value")
    if not isinstance(value, dict):
        return value
    if "missing" in value:
        return MISSING
    if "error" in value:
        return Error(value["error"])
    if "number" in value:
        return float(value["number"])
    if "array" in value:
        items = [from_json(v) for v in value["array"]]
        base = value.get("base", [1])[0]
        return items if base == 1 else Array(items, base=base)
    if "matrix" in value:
        base = tuple(value.get("base", [1, 1]))
        return Matrix([[from_json(v) for v in row] for row in value["matrix"]], base=base)
    if "range" in value:
        return Range([[from_json(v) for v in row] for row in value["range"]])
    raise AssertionError(f"unknown JSON value {value}")


# Calls as `lorvane call` takes them: (name, arguments in slot order).
CALLS = [
    ("lvSEARCH", ["one two three", " "]),
    ("lvsearch", ["one two three", " ", MISSING, 11]),
    ("LVSEARCH", ["one two three", "t", False, 3, MISSING, MISSING, 1]),
    ("lvREPLACE", ["a-b-c", "-", "+", MISSING, -1]),
    ("lvGETWORD", ["one two three", 2]),
    ("lvGETWORD", ["one two", 9, MISSING, MISSING, MISSING, Error(2042)]),
    ("lvEXCLUDE", [["Hello, World", "o", "l"]]),
    ("lvEXCLUDE", [Array(["Hello", "l"], base=0)]),
    ("lvCOUNTINCELL", [Range([["a b c"]]), " "]),
    ("lvFUZZYCOMPARE", ["John Smith", "Jon Smyth", 5]),
    ("lvREGEX", ["abc123", "[0-9]+", MISSING, MISSING, 2]),
    ("lvREVERSE", ["a\U0001F600\ud800"]),
    ("lvREVERSE", [Error(2015)]),
    ("lvST", [21, MISSING, True]),
    ("lvCONCATULA", ["2*3"]),
    ("lvMIDR", ["abcdef", 2, 3]),
    ("lvVERSION", []),
    ("lvREVERSE", [[1, 2]]),  # a failure status
]


def test_call_answers_as_lorvane_call(cli):
    lines = "".join(json.dumps({"fn": name, "args": [to_json(a) for a in args]}) + "\n" for name, args in CALLS)
    answers = subprocess.run([cli, "call"], input=lines.encode(), capture_output=True, check=True).stdout.splitlines()
    assert len(answers) == len(CALLS)
    for (name, args), line in zip(CALLS, answers):
        expected = json.loads(line)
        if expected["ok"]:
            result, after = lorvane.call(name, *args)
            assert result == from_json(expected["result"]), (name, args)
            assert after == [from_json(a) for a in expected["args"]], (name, args)
        else:
            with pytest.raises(lorvane.LorvaneError) as raised:
                lorvane.call(name, *args)
            assert raised.value.code == expected["error"]["code"], (name, args)
            assert raised.value.message == expected["error"]["message"]


def test_keywords_by_parameter_name():
    text = "one two three"
    assert lorvane.lvSEARCH(text, " ", return_type=9) == lorvane.lvSEARCH(text, " ", MISSING, 9)
    assert lorvane.lvGETWORD(text, nth_word=1, search_from_right=True) == "three"
    assert lorvane.lvGETWORD(string_to_search=text, nth_word=2) == "two"


@pytest.mark.parametrize("call, message", [
    (lambda: lorvane.lvSEARCH("x"), "missing required argument: 'find_text'"),
    (lambda: lorvane.lvSEARCH("x", " ", shoe_size=9), "unexpected keyword argument 'shoe_size'"),
    (lambda: lorvane.lvSEARCH("x", " ", find_text=" "), "multiple values for argument 'find_text'"),
    (lambda: lorvane.lvREVERSE("x", "y"), "takes at most 1 argument"),
    (lambda: lorvane.lvVERSION(1), "takes at most 0 arguments"),
    (lambda: lorvane.lvEXCLUDE(), "missing required argument: 'exclude_list'"),
    (lambda: lorvane.call("lvREVERSE", "x", "y"), "takes at most 1 argument"),
    (lambda: lorvane.lvSEARCH("x", " ", **{"\ud800": 1}), r"unexpected keyword argument '\\ud800'"),
    (lambda: lorvane.lvSEARCH.map(["x"], " ", **{"\ud800": 1}), r"unexpected keyword argument '\\ud800'"),
])
def test_wrong_arguments_raise_type_error(call, message):
    with pytest.raises(TypeError, match=message):
        call()


def test_list_parameter_takes_separate_arguments():
    assert lorvane.lvEXCLUDE("Hello, World", "o", "l") == "He, Wrd"
    assert lorvane.lvEXCLUDE(exclude_list=["Hello, World", "o", "l"]) == "He, Wrd"
    assert lorvane.call("lvEXCLUDE", ["Hello, World", "o", "l"])[0] == "He, Wrd"


def test_failures_raise_lorvane_error_and_traps_never_do():
    with pytest.raises(lorvane.LorvaneError) as raised:
        lorvane.lvREVERSE([1, 2])
    error = raised.value
    assert isinstance(error, ValueError) and error.code == 13 and error.message and error.row is None
    with pytest.raises(ValueError, match="unknown function"):
        lorvane.call("lvNOSUCH")
    # lvSEARCH has a trap: whatever it is given, it gives a result.
    for odd in (Error(2042), [1, 2], Range([[1, 2]]), MISSING, math.nan):
        lorvane.lvSEARCH(odd, odd, odd, odd)


def test_component_is_an_instance_of_its_own():
    component = lorvane.Component()
    assert component.lvSEARCH("one two three", " ") == 4.0
    assert component.lvEXCLUDE("Hello, World", "o", "l") == "He, Wrd"
    assert component.call("lvsearch", "one two three", " ")[0] == 4.0
    assert lorvane.Component() is not component


def test_threads_call_at_once():
    texts = [f"word{i} second{i} third" for i in range(2000)]
    component = lorvane.Component()
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        module_results = list(pool.map(lambda t: lorvane.lvGETWORD(t, 2), texts))
        component_results = list(pool.map(lambda t: component.lvFUZZYCOMPARE(t, t, 3), texts))
    assert module_results == [f"second{i}" for i in range(2000)]
    assert component_results == [lorvane.lvFUZZYCOMPARE(t, t, 3) for t in texts]


def test_help_shows_signature_parameters_and_help_text():
    signature = inspect.signature(lorvane.lvSEARCH)
    assert list(signature.parameters)[:3] == ["string_to_search", "find_text", "case_sensitive"]
    shown = pydoc.render_doc(lorvane.lvSEARCH, renderer=pydoc.plaintext)
    assert "lvSEARCH(string_to_search, find_text, case_sensitive=True, return_type=1, " in shown
    methods = {m["name"]: m for m in lorvane._core.methods()}
    for param in methods["lvSEARCH"]["params"]:
        assert param["description"].split("\n")[0] in shown
    assert methods["lvSEARCH"]["help"].split("\n")[0] in shown
    assert lorvane.functions() == [m["name"] for m in lorvane._core.methods()]
    assert all(callable(getattr(lorvane, name)) and callable(getattr(lorvane, name).map) for name in lorvane.functions())


# (function, parameter, the default its signature shows): the table's one value, or
# MISSING where the default depends on other arguments or is no one value.
SIGNATURE_DEFAULTS = [
    ("lvSEARCH", "case_sensitive", True),
    ("lvSEARCH", "return_type", 1),
    ("lvSEARCH", "return_position_offset", 0),
    ("lvSEARCH", "search_from_right", False),
    ("lvSEARCH", "find_before_text", MISSING),    # "none": no text at all
    ("lvSEARCH", "not_found_return", MISSING),    # "#VALUE!", FALSE for return type 21
    ("lvGETWORD", "word_separator", MISSING),     # a run of spaces or a run of tabs
    ("lvGETWORD", "not_found_return", "#VALUE!"),
    ("lvREGEX", "return_type", MISSING),          # 1 when searching, 0 when replacing
    ("lvFUZZYVLOOKUP", "min_fuzzy_match_score", 0.666666666666666),
    ("lvFUZZYVLOOKUP", "col_index_num", MISSING),  # col_lookup_num
    ("lvST", "upper_case", False),
]


@pytest.mark.parametrize("name, param, default", SIGNATURE_DEFAULTS)
def test_signatures_show_the_tables_defaults(name, param, default):
    shown = inspect.signature(getattr(lorvane, name)).parameters[param].default
    assert shown is default if default is MISSING else (shown == default and type(shown) is type(default))


def test_every_default_is_in_the_signature_or_the_help():
    for method in lorvane._core.methods():
        function = getattr(lorvane, method["name"])
        signature = inspect.signature(function)
        doc = function.__doc__
        for param in method["params"]:
            if not param["optional"] or param["is_list"]:
                continue
            shown = signature.parameters[param["name"]].default
            if shown is MISSING:
                assert f"{param['name']} (optional, default {param['default_text']})" in doc, (method["name"], param)
            else:
                assert f"{param['name']} (optional, default {shown!r})" in doc, (method["name"], param)


def test_map_and_matrix_show_their_parameters():
    for name in lorvane.functions():
        function = getattr(lorvane, name)
        own = list(inspect.signature(function).parameters.values())
        mapped = list(inspect.signature(function.map).parameters.values())
        assert mapped[:-1] == own, name
        assert (mapped[-1].name, mapped[-1].kind, mapped[-1].default) == ("jobs", inspect.Parameter.KEYWORD_ONLY, None)
    assert str(inspect.signature(lorvane.lvGETWORD.map)).endswith("not_found_return='#VALUE!', *, jobs=None)")
    assert str(inspect.signature(lorvane.lvEXCLUDE.map)) == "(*exclude_list, jobs=None)"
    assert str(inspect.signature(lorvane.Matrix)) == "(rows, base=(1, 1))"


def test_help_names_only_the_functions_own_parameters():
    methods = lorvane._core.methods()
    every = {p["name"] for m in methods for p in m["params"]}
    for method in methods:
        own = {p["name"] for p in method["params"]}
        named = set(re.findall(r"[a-z][a-z0-9]*(?:_[a-z0-9]+)+", getattr(lorvane, method["name"]).__doc__))
        assert not (named & every) - own, method["name"]


WORKSHEET_CALL = re.compile(r"=(lv[A-Za-z_]+)\(")


def worksheet_examples(text):
    """The worksheet calls of a help text that name no cell (A1)."""
    for match in WORKSHEET_CALL.finditer(text):
        depth, i = 1, match.end()
        while depth:
            if text[i] == '"':
                i = text.index('"', i + 1)
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        formula = text[match.start():i]
        outside_quotes = "".join(formula.split('"')[::2])
        if not re.search(r"\b[A-Z]+[0-9]+\b", outside_quotes):
            yield formula


def test_help_examples_are_python_calls_that_give_what_the_formulas_give(cli):
    methods = lorvane._core.methods()
    tried = 0
    for method in methods:
        if method["name"] in ("lvABOUT", "lvHelpfilePath"):
            continue  # a dialog; the path of the library that answers
        doc = getattr(lorvane, method["name"]).__doc__
        for formula in worksheet_examples(method["help"]):
            python = lorvane._examples.python_examples(formula, methods)
            assert not python.startswith("="), formula
            assert python in doc, (method["name"], python)
            answer = subprocess.run([cli, "eval", "--json", formula], capture_output=True)
            result = eval(python, {"lorvane": lorvane})
            if answer.returncode == 0:
                assert result == from_json(json.loads(answer.stdout)), (formula, python)
            tried += 1
    assert tried > 60


def test_one_count_check_with_one_message(cli):
    message = "lvREVERSE takes at most 1 argument; the call gives 2"
    for call in (lambda: lorvane.lvREVERSE("x", "y"), lambda: lorvane.call("lvREVERSE", "x", "y"),
                 lambda: lorvane.Component().call("lvREVERSE", "x", "y"), lambda: lorvane.lvREVERSE.map(["x"], "y")):
        with pytest.raises(TypeError) as raised:
            call()
        assert str(raised.value) == message
    line = json.dumps({"fn": "lvREVERSE", "args": ["x", "y"]}) + "\n"
    answer = json.loads(subprocess.run([cli, "call"], input=line.encode(), capture_output=True, check=True).stdout)
    assert answer == {"ok": False, "protocol_error": message}


def test_error_names_come_from_the_component():
    names = lorvane._core.error_names()
    assert (2042, "#N/A") in names and len(names) == 7
    for code, name in names:
        assert str(Error(code)) == name
    assert [lorvane.NULL, lorvane.DIV0, lorvane.VALUE, lorvane.REF, lorvane.NAME, lorvane.NUM, lorvane.NA] == \
        [Error(code) for code, _ in names]

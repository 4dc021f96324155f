"""A Python function for every method of the component's table, with its signature, help
and .map; lorvane.call; lorvane.Component."""

import inspect

from . import _core
from ._columns import JOBS_RULE, column_values, jobs_or_default
from ._examples import python_examples
from ._values import MISSING

METHODS = _core.methods()


def _default(param):
    """What the signature shows for an optional parameter: the one value that an omitted
    argument stands for, or MISSING where it depends on other arguments (or no one value
    says it). Leaving the argument out is what the function is given either way."""
    if param["has_default"] and not param["default_words"]:
        return param["default"]
    return MISSING


def _parameters(method, with_self=False, jobs=False):
    parameters = [inspect.Parameter("self", inspect.Parameter.POSITIONAL_ONLY)] if with_self else []
    after_list = False
    for param in method["params"]:
        if param["is_list"]:
            parameters.append(inspect.Parameter(param["name"], inspect.Parameter.VAR_POSITIONAL))
            after_list = True
            continue
        kind = inspect.Parameter.KEYWORD_ONLY if after_list else inspect.Parameter.POSITIONAL_OR_KEYWORD
        default = _default(param) if param["optional"] else inspect.Parameter.empty
        parameters.append(inspect.Parameter(param["name"], kind, default=default))
    if jobs:
        parameters.append(inspect.Parameter("jobs", inspect.Parameter.KEYWORD_ONLY, default=None))
    # The table lists required parameters first, so no required one follows a default.
    return inspect.Signature(parameters)


def _default_words(param):
    if _default(param) is not MISSING:
        return repr(param["default"])
    return param["default_text"]


def _doc(method):
    lines = [method["summary"], ""]
    if method["params"]:
        lines.append("Parameters:")
        for param in method["params"]:
            notes = []
            if param["is_list"]:
                notes.append("a list: give its elements as separate arguments")
            if param["optional"]:
                words = _default_words(param)
                notes.append("optional" + (f", default {words}" if words else ""))
            note = f" ({'; '.join(notes)})" if notes else ""
            lines.append(f"    {param['name']}{note}: {param['description']}")
        lines.append("")
    if method["help"]:
        lines += [python_examples(method["help"], METHODS), ""]
    if method["trap"]:
        lines.append("It never raises: a failure inside gives its failure result.")
    else:
        lines.append("A failure raises lorvane.LorvaneError (.code, .message).")
    lines.append(f"{method['name']}.map(...) calls it on every row of columns (lists, numpy arrays, pandas Series).")
    return "\n".join(lines)


def _column_and_index(arg, index, name):
    """The column's values for the extension, and the index of the result: the Series'
    index; every Series must have the same one, as their rows pair by position."""
    values, arg_index = column_values(arg)
    if arg_index is None:
        return values, index
    if index is not None and not arg_index.equals(index):
        raise ValueError(f"{name}.map: the Series have different indexes, and rows pair by position; "
                         "align them first (a, b = a.align(b)) or give lists")
    return values, arg_index


def _map_of(method):
    slot = method["slot"]
    name = method["name"]

    def map(*args, jobs=None, **kwargs):
        index = None
        columns = []
        for arg in args:
            values, index = _column_and_index(arg, index, name)
            columns.append(values)
        keywords = {}
        for key, arg in kwargs.items():
            keywords[key], index = _column_and_index(arg, index, name)
        # For a Series, results of one kind come as a numpy array of the dtype that pandas
        # would infer from their Python values, with no Python object made per row.
        results = _core.map(slot, tuple(columns), keywords, jobs_or_default(jobs), index is not None)
        if index is None:
            return results
        import pandas
        return pandas.Series(results, index=index, dtype=None if len(results) else object)

    map.__name__ = "map"
    map.__qualname__ = f"{name}.map"
    map.__module__ = "lorvane"
    map.__signature__ = _parameters(method, jobs=True)
    map.__doc__ = (
        f"{name} on every row. Arguments that are lists, tuples, numpy arrays or pandas Series are columns of\n"
        "one length; any other value is the same for every row (wrap a list that is one value in lorvane.Array\n"
        "or lorvane.Range). pandas' missing values (None, NaN, pd.NA) are Empty. Gives a list, or a pandas\n"
        "Series with the input's index when a column was a Series; Series must have the same index (align\n"
        "them first: a.align(b)). A result that is a cell reference is the cells' value, as a worksheet cell\n"
        "shows it.\njobs: " + JOBS_RULE + "\n"
        "A call that ends with a failure status raises LorvaneError with .row.")
    return map


def _function_of(method):
    slot = method["slot"]
    invoke = _core.invoke

    def function(*args, **kwargs):
        return invoke(slot, args, kwargs)

    function.__name__ = function.__qualname__ = method["name"]
    function.__module__ = "lorvane"
    function.__signature__ = _parameters(method)
    function.__doc__ = _doc(method)
    function.map = _map_of(method)
    return function


FUNCTIONS = {method["name"]: _function_of(method) for method in METHODS}


def functions():
    """The names of the functions, in the order of the component's table."""
    return list(FUNCTIONS)


def call(name, *args):
    """Calls the function `name` (in any letter case) as `lorvane call` does: one value per
    parameter in order (a list parameter as one list or lorvane.Array), the ones left out
    Missing. Gives (result, arguments after the call): every parameter as the call left it,
    with defaults and conversions written back and omitted ones as lorvane.MISSING."""
    return _core.call(name, args)


class Component:
    """An instance of the component of its own, with its own best common text of the fuzzy
    comparison: its methods are the functions (component.lvSEARCH(...)), and
    component.call(name, *args) is lorvane.call on it. It serves one call at a time; the
    module-level functions use one instance per thread instead."""

    def __init__(self):
        self._core = _core.Component()

    def call(self, name, *args):
        """As lorvane.call, on this instance."""
        return self._core.call(name, args)


def _component_method(method):
    slot = method["slot"]

    def bound(self, *args, **kwargs):
        return self._core.invoke(slot, args, kwargs)

    bound.__name__ = bound.__qualname__ = method["name"]
    bound.__module__ = "lorvane"
    bound.__signature__ = _parameters(method, with_self=True)
    bound.__doc__ = _doc(method).rsplit("\n", 1)[0]  # without the line on .map
    return bound


for _method in METHODS:
    setattr(Component, _method["name"], _component_method(_method))
del _method

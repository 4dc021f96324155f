#!/usr/bin/python3
"""Runs the examples of the README as a reader would, and compares what they print with
what the README shows, so that the README cannot drift from the program.

- Shell examples: in an indented block, a line "$ COMMAND" that runs lorvane (a line
  ending in a backslash goes on on the next one), with the output shown under it up to
  the next "$ " line or the end of the block. It runs with bash from the repository's
  folder, `lorvane` being the program under test.
- The stages of the test command (scripts/test.d/*.sh): each named in the README.
- Python examples: each ```python block is saved as a script and run with Debian's
  /usr/bin/python3 from the repository's folder, with the package under test on
  PYTHONPATH. When a ```text block follows it (only prose between), that is its output;
  otherwise the script must only succeed.

usage: check_readme_examples.py README.md LORVANE_PROGRAM [PYTHON_PACKAGE_FOLDER]
"""
import difflib
import os
import re
import subprocess
import sys
import tempfile

TIMEOUT = 300
RUNS_LORVANE = re.compile(r"(^|[|;&]\s*)lorvane\b")


def shell_examples(lines):
    """(line number, command, expected output) for each "$ " line that runs lorvane."""
    examples = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if not (line.startswith("    $ ") and (i == 0 or lines[i - 1].strip() == "" or lines[i - 1].startswith("    "))):
            i += 1
            continue
        number = i + 1
        command = line[6:]
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command = command[:-1] + " " + lines[i].strip()
        output = []
        i += 1
        while i < len(lines) and lines[i].startswith("    ") and not lines[i].startswith("    $ "):
            output.append(lines[i][4:])
            i += 1
        if RUNS_LORVANE.search(command):
            examples.append((number, command, "\n".join(output)))
    return examples


def python_examples(lines):
    """(line number, script, expected output or None) for each ```python block."""
    examples = []
    i = 0
    while i < len(lines):
        if lines[i].strip() != "```python":
            i += 1
            continue
        number = i + 1
        end = lines.index("```", i + 1)
        script = "\n".join(lines[i + 1:end]) + "\n"
        expected = None
        k = end + 1
        while k < len(lines) and not lines[k].startswith("```") and not lines[k].startswith("#"):
            k += 1
        if k < len(lines) and lines[k].strip() == "```text":
            close = lines.index("```", k + 1)
            expected = "\n".join(lines[k + 1:close])
            end = close
        examples.append((number, script, expected))
        i = end + 1
    return examples


def compare(where, what, expected, actual, failures):
    if expected is None or expected.rstrip("\n") == actual.rstrip("\n"):
        print(f"ok   {where}: {what}")
        return
    diff = "\n".join(difflib.unified_diff(expected.rstrip("\n").split("\n"), actual.rstrip("\n").split("\n"),
                                          "the README shows", "the example prints", lineterm=""))
    print(f"FAIL {where}: {what}\n{diff}")
    failures.append(where)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    readme, program = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    # An empty third argument: the package is not built.
    package = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 and sys.argv[3] else None
    root = os.path.dirname(readme)
    lines = open(readme, encoding="utf-8").read().split("\n")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        bin_folder = os.path.join(work, "bin")
        os.mkdir(bin_folder)
        os.symlink(program, os.path.join(bin_folder, "lorvane"))
        environment = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C.UTF-8")
        shells = shell_examples(lines)
        if not shells:
            failures.append("no shell examples found")
            print("FAIL the README has no \"$ lorvane ...\" examples")
        for number, command, expected in shells:
            run = subprocess.run(["bash", "-c", command], cwd=root, env=environment, capture_output=True, text=True,
                                 timeout=TIMEOUT)
            compare(f"README.md line {number}", f"$ {command[:70]}", expected, run.stdout, failures)

        # The test command's stages, each named in the README.
        stages = sorted(name for name in os.listdir(os.path.join(root, "scripts", "test.d")) if name.endswith(".sh"))
        unlisted = [name for name in stages if f"`{name}`" not in "\n".join(lines)]
        compare("README.md", "lists every stage of the test command", "", " ".join(unlisted), failures)

        pythons = python_examples(lines)
        if package is None:
            print(f"note: the Python package is not built; {len(pythons)} Python example(s) not run")
            pythons = []
        for number, script, expected in pythons:
            path = os.path.join(work, f"example_line_{number}.py")
            with open(path, "w", encoding="utf-8") as out:
                out.write(script)
            python_environment = dict(environment, PYTHONPATH=package)
            try:
                run = subprocess.run(["/usr/bin/python3", path], cwd=root, env=python_environment,
                                     capture_output=True, text=True, timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                print(f"FAIL README.md line {number}: the Python example did not end within {TIMEOUT} s")
                failures.append(f"line {number}")
                continue
            if run.returncode != 0:
                print(f"FAIL README.md line {number}: the Python example ends with status {run.returncode}:\n"
                      + run.stderr[-3000:])
                failures.append(f"line {number}")
                continue
            compare(f"README.md line {number}", "the Python example, run as a script", expected, run.stdout, failures)
    if failures:
        sys.exit(f"{len(failures)} README example(s) do not give what the README shows")


if __name__ == "__main__":
    main()

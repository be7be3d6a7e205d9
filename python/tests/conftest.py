"""Puts the build tree's module on the path and finds the programs the tests compare with."""
import os
import pathlib
import subprocess
import sys

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("QUORV_BUILD_DIR", REPO / "build" / "python"))
sys.path.insert(0, str(BUILD / "python"))


@pytest.fixture(scope="session")
def reference_values():
    """The C++ library's values of (function, argument, specification) rows, as floats."""
    program = BUILD / "python" / "quorv_reference_values"

    def run(rows):
        text = "".join(f"{f}\t{a!r}\t{s}\n" for f, a, s in rows)
        out = subprocess.run([str(program)], input=text, capture_output=True, text=True, check=True, cwd=REPO)
        return [float.fromhex(line) for line in out.stdout.split()]

    return run


@pytest.fixture(scope="session")
def duxel():
    """Runs the built CLI in a directory on a control file; returns the completed process."""
    program = BUILD / "duxel"

    def run(directory, args):
        return subprocess.run([str(program), *args], cwd=directory, capture_output=True, text=True, stdin=subprocess.DEVNULL)

    return run

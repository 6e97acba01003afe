"""The build installed under a short prefix, for tests that run what a reader
types: the file names the examples type, /usr/share/doc/osdemo/... made to
point at it, must stay within the programs' 59 characters."""
import shutil
import subprocess
import tempfile

import pytest

from harness import BIN


@pytest.fixture(scope="module")
def prefix():
    installed = tempfile.mkdtemp(prefix="m", dir="/tmp")
    subprocess.run(["cmake", "--install", str(BIN.parent), "--prefix", installed],
                   check=True, capture_output=True, timeout=120)
    yield installed
    shutil.rmtree(installed)

"""The console layer installed for a class's own programs: a program built
against the installed tree with pkg-config behaves as osdemo's own."""
import os
import re
import shlex
import subprocess
from pathlib import Path

import pytest

from harness import BIN, ROOT
from tools import grade, make_suite, verdicts

BUILD = BIN.parent


def cache_value(name):
    found = re.search(rf"^{name}:\w+=(.*)$", (BUILD / "CMakeCache.txt").read_text(), re.M)
    return found.group(1) if found else ""


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)], check=True,
                   capture_output=True, timeout=120)
    return prefix


def build(installed, source, package, out):
    pc_dirs = [str(p.parent) for p in installed.rglob("osdemo-console.pc")]
    env = dict(os.environ, PKG_CONFIG_PATH=":".join(pc_dirs))
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", package], env=env, check=True,
                           capture_output=True, text=True).stdout.split()
    # A sanitizer build's libraries need the sanitizers' runtime in the program too.
    extra = shlex.split(cache_value("CMAKE_CXX_FLAGS")) + shlex.split(cache_value("CMAKE_EXE_LINKER_FLAGS"))
    done = subprocess.run(["g++", *extra, "-o", str(out), str(source), *flags], capture_output=True,
                          text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    return out


def test_the_headers_and_libraries_are_installed(installed):
    headers = sorted(p.name for p in installed.rglob("include/osdemo/*.h"))
    assert headers == ["console.h", "drawing.h", "format.h", "textfile.h"]
    assert sorted(p.name for p in installed.rglob("*.a")) == ["libosdemo-console.a", "libosdemo-graphics.a"]


def test_a_text_program_built_against_the_installed_layer(installed, tmp_path):
    source = tmp_path / "count.cpp"
    source.write_text('#include <console.h>\n'
                      'int main() {\n'
                      '  clrscr();\n'
                      '  print("enter no of processes:");\n'
                      '  short n = read_number("the number of processes");\n'
                      '  print("%5d|%f", n, n / 2.0f);\n'
                      '  getch();\n'
                      '}\n')
    program = build(installed, source, "osdemo-console", tmp_path / "count")
    done = subprocess.run([program], input=b"12\n", capture_output=True, timeout=20)
    assert (done.stdout, done.returncode) == (b"enter no of processes:   12|6.000000", 0)
    done = subprocess.run([program], input=b"twelve\n", capture_output=True, timeout=20)
    assert done.returncode == 1 and done.stderr.startswith(b"count: ")


def test_the_starter_diagram_of_the_guide_passes_the_flatcat_cases(installed, tmp_path):
    guide = (ROOT / "docs" / "grading.md").read_text()
    source = tmp_path / "flatcat.cpp"
    source.write_text(re.search(r"```cpp\n(.*?)```", guide, re.S).group(1))
    program = build(installed, source, "osdemo-graphics", tmp_path / "flatcat")
    suite = make_suite(tmp_path / "cases", "flatcat", "guide", "--count", "16")
    done = grade(tmp_path / "cases", program)
    assert done.returncode == 0, done.stdout.decode()
    assert set(verdicts(done.stdout).values()) == {"PASS"} and len(suite["cases"]) == 16

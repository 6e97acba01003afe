"""osdemo cases --roster: one suite per student, made again byte for byte."""
import json
import shutil
from pathlib import Path

import pytest

from harness import BIN
from test_cases import tree_bytes
from tools import sanitized, shared_directory, tool

MUTANTS = Path(__file__).parent / "mutants"

ROSTER = 'Student ID,Name\ns1,Ann\n"s2",Bob\n\n# left out\ns3@example.org,Cy\n'


def make_class(out, roster, seed="course", *extra):
    return tool("osdemo-cases", "turnque", "--roster", roster, "--seed", seed, "--out", out,
                "--count", "4", *extra)


def test_each_student_has_a_suite_of_their_own_made_again_the_same(tmp_path):
    (tmp_path / "roster.csv").write_text(ROSTER)
    for run in ("one", "two"):
        done = make_class(tmp_path / run, tmp_path / "roster.csv")
        assert (done.returncode, done.stderr) == (0, b"")
    assert sorted(p.name for p in (tmp_path / "one").iterdir()) == ["s1", "s2", "s3@example.org"]
    assert tree_bytes(tmp_path / "one") == tree_bytes(tmp_path / "two")
    s1, s2 = tree_bytes(tmp_path / "one" / "s1"), tree_bytes(tmp_path / "one" / "s2")
    assert s1.keys() == s2.keys() and s1 != s2
    suite = json.loads((tmp_path / "one" / "s2" / "suite.json").read_text())
    assert (suite["seed"], suite["student"]) == ("course", "s2")


def test_another_course_seed_gives_other_suites(tmp_path):
    (tmp_path / "roster.csv").write_text("s1\n")
    make_class(tmp_path / "a", tmp_path / "roster.csv", "course")
    make_class(tmp_path / "b", tmp_path / "roster.csv", "other")
    assert tree_bytes(tmp_path / "a") != tree_bytes(tmp_path / "b")


@pytest.mark.parametrize("roster, message", [
    ("s1\n../up\n", "roster line 2: an id is 1 to 64 letters, digits, '.', '_', '-' and '@', "
                     "not beginning with '.'"),
    ("s1\ns1\n", "roster line 2: the id s1 comes twice"),
    ("id\n\n", "the roster names no student"),
    ("s1\n,Bob\n", "roster line 2: an id is 1 to 64 letters, digits, '.', '_', '-' and '@', "
                   "not beginning with '.' (the first field is empty)"),
])
def test_a_bad_roster_is_one_line_and_writes_nothing(tmp_path, roster, message):
    (tmp_path / "roster.csv").write_text(roster)
    done = make_class(tmp_path / "out", tmp_path / "roster.csv")
    assert done.returncode == 2
    assert done.stderr.decode() == f"osdemo-cases: {tmp_path / 'roster.csv'}: {message}\n"
    assert not (tmp_path / "out").exists()


def submission(directory, source):
    """A student's program PROGRAM: osdemo's own, or a mutant run by Python."""
    directory.mkdir()
    program = directory / "prog"
    if source == "own":
        shutil.copy2(BIN / "inorder", program)
    else:
        program.write_text("#!/usr/bin/python3\n" + (MUTANTS / source).read_text())
    program.chmod(0o755)


def test_the_class_is_graded_each_student_against_their_own_suite():
    root = shared_directory()
    (root / "roster.csv").write_text("s1\ns2\n")
    done = tool("osdemo-cases", "inorder", "--roster", root / "roster.csv", "--seed", "c",
                "--out", root / "suites", "--count", "3", "--class", "typical")
    assert done.returncode == 0, done.stderr
    subs = root / "subs"
    subs.mkdir()
    submission(subs / "s1", "own")
    submission(subs / "s2", "inorder_turnaround.py")
    submission(subs / "zed", "own")
    memory = ["--memory", "0"] if sanitized("inorder") else []
    for path in root.rglob("*"):  # the sandbox's user reads the suites and runs the programs
        path.chmod(path.stat().st_mode | 0o055)
    done = tool("osdemo-grade", root / "suites", *memory, "--class", subs, "--", "prog")
    assert done.returncode == 1, done.stderr
    assert done.stdout.decode().splitlines() == [
        "s1 score 3 of 3: 3 passed, 0 failed, 0 timeout, 0 crash, 0 too much output",
        "s2 score 0 of 3: 0 passed, 3 failed, 0 timeout, 0 crash, 0 too much output",
        "zed score 0 of 0: no suite of its own",
        "3 students, mean score 1 of 3; 1 passed every case, 1 without a program"]

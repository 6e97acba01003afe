"""osdemo-grade --class: a line per student, a summary, the gradebook and the
results of every case, for a class of three."""
import csv
import io
import json
import shutil

import pytest

from harness import program
from tools import (NO_SANDBOX_HERE, make_suite, sandbox_works, sanitized, shared_directory, tool,
                   verdicts)


@pytest.mark.skipif(not sandbox_works(), reason=NO_SANDBOX_HERE)
def test_a_class_of_three_is_graded_into_a_gradebook(tmp_path):
    suite = make_suite(tmp_path / "inorder", "inorder", "class")
    cases = len(suite["cases"])
    classes = list(dict.fromkeys(case["class"] for case in suite["cases"]))
    submissions = shared_directory()
    for student in ("alice", "bob", "carol"):
        (submissions / student).mkdir()
        (submissions / student).chmod(0o755)
    shutil.copy(program("inorder"), submissions / "alice" / "inorder")  # osdemo's own: right
    crashing = submissions / "bob" / "inorder"
    crashing.write_text("#!/bin/sh\nkill -SEGV $$\n")
    crashing.chmod(0o755)
    gradebook, results = tmp_path / "grades.csv", tmp_path / "grades.json"
    memory = ["--memory", "0"] if sanitized("inorder") else []
    done = tool("osdemo-grade", tmp_path / "inorder", "--class", submissions, *memory,
                "--csv", gradebook, "--json", results, "--", "inorder")
    assert done.returncode == 1 and done.stderr == b"", done.stderr
    assert done.stdout.decode().splitlines() == [
        f"alice score {cases} of {cases}: {cases} passed, 0 failed, 0 timeout, 0 crash, 0 too much output",
        f"bob score 0 of {cases}: 0 passed, 0 failed, 0 timeout, {cases} crash, 0 too much output",
        f"carol score 0 of {cases}: no program carol/inorder",
        f"3 students, mean score {cases / 3:g} of {cases}; 1 passed every case, 1 without a program",
    ]

    rows = list(csv.reader(io.StringIO(gradebook.read_text())))
    assert rows[0] == ["student", "score", "max_score", "passed", "failed", "timeout", "crash",
                       "too_much_output", *classes, "note"]
    per_class = {kind: sum(case["class"] == kind for case in suite["cases"]) for kind in classes}
    assert rows[1] == ["alice", str(cases), str(cases), str(cases), "0", "0", "0", "0",
                       *(str(per_class[kind]) for kind in classes), ""]
    assert rows[2] == ["bob", "0", str(cases), "0", "0", "0", str(cases), "0", *["0"] * len(classes),
                       ""]
    assert rows[3] == ["carol", "0", str(cases), "0", "0", "0", "0", "0", *["0"] * len(classes),
                       "no program carol/inorder"]

    graded = json.loads(results.read_text())
    assert [student["student"] for student in graded["students"]] == ["alice", "bob", "carol"]
    alice, bob, carol = graded["students"]
    assert [case["verdict"] for case in alice["cases"]] == ["PASS"] * cases
    assert {case["verdict"] for case in bob["cases"]} == {"CRASH SIGSEGV"}
    assert [case["name"] for case in bob["cases"]] == [case["name"] for case in suite["cases"]]
    assert carol["cases"] == [] and carol["reason"] == "no program carol/inorder"
    assert (carol["score"], carol["max_score"]) == (0, cases)


@pytest.mark.skipif(not sandbox_works(), reason=NO_SANDBOX_HERE)
def test_one_student_is_graded_as_alone(tmp_path):
    make_suite(tmp_path / "inorder", "inorder", "class")
    submissions = shared_directory()
    (submissions / "erin").mkdir()
    (submissions / "erin").chmod(0o755)
    shutil.copy(program("inorder"), submissions / "erin" / "inorder")
    memory = ["--memory", "0"] if sanitized("inorder") else []
    alone = tool("osdemo-grade", tmp_path / "inorder", *memory, "--", submissions / "erin" / "inorder")
    together = tool("osdemo-grade", tmp_path / "inorder", "--class", submissions, *memory, "--json",
                    tmp_path / "r.json", "--", "inorder")
    assert together.returncode == alone.returncode == 0
    cases = json.loads((tmp_path / "r.json").read_text())["students"][0]["cases"]
    assert {case["name"]: case["verdict"] for case in cases} == verdicts(alone.stdout)

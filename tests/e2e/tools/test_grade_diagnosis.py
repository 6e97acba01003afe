"""osdemo grade says which usual wrong rule a failing program follows."""
import json
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

from tools import grade, make_suite, shared_directory

MUTANTS = Path(__file__).parent / "mutants"


def mutant(name):
    program = shared_directory() / name
    program.write_text("#!/usr/bin/python3\n" + (MUTANTS / name).read_text())
    program.chmod(0o755)
    return program


@pytest.mark.parametrize("program, source, rule", [
    ("inorder", "inorder_turnaround.py", "turnaround taken as waiting"),
    ("agedpg", "agedpg_lru.py", "LRU where FIFO is asked (a hit renews the page)"),
])
def test_a_mutant_is_told_its_mistake_in_every_report(tmp_path, program, source, rule):
    suite_dir = shared_directory() / "suite"
    make_suite(suite_dir, program, "diagnosis", "--count", "12", "--class", "typical")
    reports = {kind: tmp_path / f"{kind}.out" for kind in ("json", "junit", "gradescope")}
    done = grade(suite_dir, mutant(source), options=[
        "--json", reports["json"], "--junit", reports["junit"],
        "--gradescope", reports["gradescope"]])
    assert done.returncode == 1, done.stderr
    line = f"looks like: {rule}"
    named = [case for case in json.loads(reports["json"].read_text())["cases"]
             if line + "\n" in case["report"]]
    assert named and all(case["verdict"] == "FAIL" for case in named)
    failed = sum(case["verdict"] == "FAIL" for case in json.loads(reports["json"].read_text())["cases"])
    assert len(named) >= 2
    assert f"\n{line} (in {len(named)} of {failed} failed cases)\n" in done.stdout.decode()
    assert done.stdout.decode().count("looks like: ") == 1
    failures = ElementTree.parse(reports["junit"]).getroot().iter("failure")
    assert sum(line in (failure.text or "") for failure in failures) == len(named)
    tests = json.loads(reports["gradescope"].read_text())["tests"]
    assert sum(line in test["output"] for test in tests) == len(named)


def test_output_of_no_rule_is_not_diagnosed():
    suite_dir = shared_directory() / "suite"
    make_suite(suite_dir, "inorder", "diagnosis", "--count", "4", "--class", "typical")
    done = grade(suite_dir, "/bin/echo", "7")
    assert done.returncode == 1 and b"FAIL" in done.stdout and b"looks like" not in done.stdout


def test_a_mistake_no_rule_reproduces_on_two_cases_is_not_named():
    """Frames that start as {0, 0, 0} make page 0 a hit before any frame is
    loaded: no rule of the catalogue does that, whatever fault count one of
    them happens to share on a case."""
    suite_dir = shared_directory() / "suite"
    make_suite(suite_dir, "agedpg", "diagnosis", "--count", "12")
    done = grade(suite_dir, mutant("agedpg_page0.py"))
    assert done.returncode == 1 and b"FAIL" in done.stdout
    assert b"looks like" not in done.stdout, done.stdout.decode()


def test_the_capacity_cases_are_diagnosed_too(tmp_path):
    """inorder's table holds ten processes; its capacity cases are read too."""
    suite_dir = shared_directory() / "suite"
    make_suite(suite_dir, "inorder", "diagnosis", "--count", "2", "--class", "capacity")
    results = tmp_path / "r.json"
    done = grade(suite_dir, mutant("inorder_turnaround.py"), options=["--json", results])
    assert "looks like: turnaround taken as waiting (in 2 of 2 failed cases)" in done.stdout.decode()
    cases = json.loads(results.read_text())["cases"]
    assert all(case["report"].endswith("looks like: turnaround taken as waiting\n")
               for case in cases)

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
    assert done.stdout.decode().count(f"    {line}\n") == len(named)
    assert "looks like: " not in done.stdout.decode().replace(line, "")
    failures = ElementTree.parse(reports["junit"]).getroot().iter("failure")
    assert sum(line in (failure.text or "") for failure in failures) == len(named)
    tests = json.loads(reports["gradescope"].read_text())["tests"]
    assert sum(line in test["output"] for test in tests) == len(named)


def test_output_of_no_rule_is_not_diagnosed():
    suite_dir = shared_directory() / "suite"
    make_suite(suite_dir, "inorder", "diagnosis", "--count", "4", "--class", "typical")
    done = grade(suite_dir, "/bin/echo", "7")
    assert done.returncode == 1 and b"FAIL" in done.stdout and b"looks like" not in done.stdout

"""osdemo-grade --class: every format a file per student, the feedback handed
back, and the class report, for a class of four."""
import html.parser
import json
import re
import shutil
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

from harness import program
from tools import make_suite, sandbox_flags, sanitized, shared_directory, tool

MUTANTS = Path(__file__).parent / "mutants"


def student(submissions, name, text=None):
    (submissions / name).mkdir()
    (submissions / name).chmod(0o755)
    target = submissions / name / "inorder"
    if text is None:
        shutil.copy(program("inorder"), target)
    else:
        target.write_text(text)
        target.chmod(0o755)


@pytest.fixture(scope="module")
def graded(tmp_path_factory):
    """alice right, bob with waiting taken as turnaround, carol crashing,
    dan on the roster without a submission."""
    root = shared_directory()
    suite = make_suite(root / "suite", "inorder", "files", "--count", "4", "--class", "typical")
    submissions = root / "students"
    submissions.mkdir()
    student(submissions, "alice")
    student(submissions, "bob", "#!/usr/bin/python3\n" +
            (MUTANTS / "inorder_turnaround.py").read_text())
    student(submissions, "carol", "#!/bin/sh\nkill -SEGV $$\n")
    (root / "roster.csv").write_text("alice\nbob\ncarol\ndan\n")
    out = tmp_path_factory.mktemp("out")
    memory = ["--memory", "0"] if sanitized("inorder") else []
    done = tool("osdemo-grade", root / "suite", "--class", submissions, "--roster",
                root / "roster.csv", *memory, *sandbox_flags(), "--gradescope", out / "gs",
                "--junit", out / "junit", "--tap", out / "tap", "--feedback", out / "feedback",
                "--html", out / "report.html", "--", "inorder")
    assert done.returncode == 1, done.stderr
    return out, suite


STUDENTS = ["alice", "bob", "carol", "dan"]


def test_each_format_has_a_file_per_student(graded):
    out, suite = graded
    cases = len(suite["cases"])
    for directory, extension in (("gs", ".json"), ("junit", ".xml"), ("tap", ".tap")):
        assert sorted(p.name for p in (out / directory).iterdir()) == \
            [name + extension for name in STUDENTS]
    assert json.loads((out / "gs" / "alice.json").read_text())["score"] == cases
    assert json.loads((out / "gs" / "dan.json").read_text()) == \
        {"score": 0, "output": "no submission", "tests": []}
    bob = ElementTree.parse(out / "junit" / "bob.xml").getroot()
    assert bob.get("tests") == str(cases) and bob.get("failures") == str(cases)
    dan = ElementTree.parse(out / "junit" / "dan.xml").getroot()
    assert dan.find("testsuite/testcase/error").get("message") == "no submission"
    carol = (out / "tap" / "carol.tap").read_text().splitlines()
    assert carol[:3] == ["TAP version 13", f"1..{cases}", "not ok 1 - 001-typical # CRASH SIGSEGV"]
    assert carol[-1] == f"# 0 of {cases} cases passed, score 0 of {cases}"
    assert (out / "tap" / "dan.tap").read_text() == "TAP version 13\n1..0 # SKIP no submission\n"


def test_feedback_shows_the_students_own_lines_and_the_likely_mistake(graded):
    out, suite = graded
    text = (out / "feedback" / "bob.txt").read_text()
    assert text.startswith(f"inorder: feedback for bob\nscore 0 of {len(suite['cases'])}: ")
    assert "001-typical FAIL\n    standard output differs: first difference at line " in text
    assert "    looks like: turnaround taken as waiting\n" in text
    assert "\n    +" in text and "\n    -" not in text  # no expected line is handed out
    page = (out / "feedback" / "bob.html").read_text()
    assert "<h1>inorder: feedback for bob</h1>" in page and "looks like: turnaround" in page
    assert (out / "feedback" / "dan.txt").read_text() == \
        "inorder: feedback for dan\nscore 0 of 4: no submission\n"
    assert "FAIL" not in (out / "feedback" / "alice.txt").read_text()


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.scripts, self.svgs = [], 0, 0

    def handle_starttag(self, tag, attrs):
        self.links += [value for name, value in attrs if tag == "a" and name == "href"]
        self.scripts += tag == "script"
        self.svgs += tag == "svg"


def test_the_class_report_stands_alone_and_links_each_feedback(graded):
    out, _ = graded
    page = (out / "report.html").read_text()
    parsed = Links()
    parsed.feed(page)
    assert parsed.scripts == 0 and parsed.svgs == 2
    assert parsed.links == [f"feedback/{name}.html" for name in STUDENTS]
    assert all((out / link).is_file() for link in parsed.links)
    assert "http" not in page.replace('xmlns="http://www.w3.org/2000/svg"', "")
    assert "<td>turnaround taken as waiting</td><td>1</td>" in page
    # Of the 12 cases the three with a program ran, bob's 4 and carol's 4 did not pass.
    assert ">typical</text>" in page and ">67 % (8 of 12)</text>" in page
    bars = dict(re.findall(r">([^<>]+)</text><rect[^>]*/><text[^>]*>([^<>]+)</text>", page))
    assert (bars["100 %"], bars["50–59 %"], bars["0–9 %"]) == ("1", "0", "3")  # alice; the others


@pytest.mark.parametrize("args, message", [
    (["--tap", "out"], "--tap takes a directory only with --class (alone, TAP goes to standard "
                       "output)"),
    (["--html", "r.html"], "--html needs --class"),
    (["--feedback", "fb"], "--feedback needs --class"),
])
def test_class_options_without_a_class_are_refused(tmp_path, args, message):
    done = tool("osdemo-grade", tmp_path, *args, "--", "true")
    assert (done.returncode, done.stderr.decode()) == (2, f"osdemo-grade: {message}\n")


def test_tap_names_a_directory_with_a_class(tmp_path):
    done = tool("osdemo-grade", tmp_path, "--class", tmp_path, "--tap", "--", "true")
    assert (done.returncode, done.stderr.decode()) == (2, "osdemo-grade: with --class, --tap names "
                                                          "the directory of the students' TAP "
                                                          "files: --tap DIR\n")

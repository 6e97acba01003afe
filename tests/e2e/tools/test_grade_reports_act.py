"""What a failed case's report tells a student to act on, in every format:
that only white space differs and where, the window around a difference far
along a line, and what a crashing program printed before it ended."""
import json
import xml.etree.ElementTree as ElementTree

import pytest

from harness import program
from tools import grade, make_suite, shared_directory


@pytest.fixture(scope="module")
def suite(tmp_path_factory):
    directory = shared_directory() / "inorder"
    make_suite(directory, "inorder", "act", "--count", "2", "--class", "capacity")
    return directory


def script(name, text):
    path = shared_directory() / name
    path.write_text(text)
    path.chmod(0o755)
    return path


def tab_as_spaces():
    """osdemo's inorder with the tabs of its table rows printed as spaces."""
    return script("carol", "#!/bin/sh\n" + f"{program('inorder')} | sed 's/\\t   \\t/       /'\n")


def every_report(tmp_path, suite_dir, student):
    """The reports of one run in each format, by format."""
    files = {kind: tmp_path / kind for kind in ("json", "junit", "gradescope")}
    done = grade(suite_dir, student, sandbox=False, options=[
        "--json", files["json"], "--junit", files["junit"], "--gradescope", files["gradescope"]])
    tap = grade(suite_dir, student, sandbox=False, options=["--tap"])
    return {"terminal": done.stdout.decode(), "tap": tap.stdout.decode(),
            "json": "".join(c["report"] for c in json.loads(files["json"].read_text())["cases"]),
            "junit": "".join(f.text or "" for f in
                             ElementTree.parse(files["junit"]).getroot().iter("failure")),
            "gradescope": "".join(t["output"] for t in
                                  json.loads(files["gradescope"].read_text())["tests"])}


def test_white_space_alone_differing_is_said_in_every_format(tmp_path, suite):
    reports = every_report(tmp_path, suite, tab_as_spaces())
    note = "only white space differs: a tab expected, a space found at line 2, column 27"
    for kind, text in reports.items():
        assert text.count(note) == 2, (kind, text)


def test_a_difference_far_along_a_line_shows_in_its_window(tmp_path, suite):
    """Ten processes' prompts make one long first line; a prompt of the
    sixth process without its space differs at about column 250."""
    body = (f"{program('inorder')} | sed '1s/enter process6 name: /enter process6 name:/'\n")
    report = every_report(tmp_path, suite, script("far", "#!/bin/sh\n" + body))["json"]
    removed = [line for line in report.splitlines() if line.startswith("-(")]
    added = [line for line in report.splitlines() if line.startswith("+(")]
    assert removed and added
    assert "enter process6 name: enter process time:" in removed[0]
    assert "enter process6 name:enter process time:" in added[0]
    assert " bytes before) ..." in added[0] and added[0].endswith(" more bytes)")


def test_a_crash_shows_what_the_program_printed_before_it(tmp_path, suite):
    printed = "".join(f"line {n}\\n" for n in range(1, 9)) + "tab\\there"
    crashing = script("crash", f"#!/bin/sh\nprintf '{printed}'\nkill -SEGV $$\n")
    reports = every_report(tmp_path, suite, crashing)
    tail = ("ended by SIGSEGV\nstandard output before it ended, its last 5 lines:\n"
            "  line 5\n  line 6\n  line 7\n  line 8\n  tab\\there\n")
    assert reports["json"] == tail * 2
    assert reports["terminal"].count(tail.replace("\n", "\n    ").rstrip(" ")) == 2

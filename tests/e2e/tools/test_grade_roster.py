"""osdemo-grade --class --roster: the gradebook is the roster's, read as
learning systems export it."""
import csv
import io
import shutil

import pytest

from harness import program
from tools import make_suite, sandbox_flags, sanitized, shared_directory, tool

# A spreadsheet's "CSV UTF-8": a byte-order mark, CR LF, names quoted.
ROSTER = ('\ufeffName,Username,Section\r\n'
          '"Doe, Jane",jane,A\r\n"Roe, Rob",rob,A\r\nFrank Lee,frank,B\r\n').encode()


def class_of(ids):
    submissions = shared_directory()
    for student in ids:
        (submissions / student).mkdir()
        (submissions / student).chmod(0o755)
        shutil.copy(program("inorder"), submissions / student / "inorder")
    return submissions


@pytest.fixture(scope="module")
def suite(tmp_path_factory):
    out = shared_directory() / "inorder"
    make_suite(out, "inorder", "roster", "--count", "2", "--class", "typical")
    return out


def grade_class(suite, submissions, roster, *options):
    memory = ["--memory", "0"] if sanitized("inorder") else []
    return tool("osdemo-grade", suite, "--class", submissions, "--roster", roster, *memory,
                *sandbox_flags(), *options, "--", "inorder")


def test_every_roster_student_has_a_row_and_those_not_on_it_are_marked(tmp_path, suite):
    submissions = class_of(["jane", "rob", "zed"])
    (tmp_path / "roster.csv").write_bytes(ROSTER)
    gradebook = tmp_path / "grades.csv"
    done = grade_class(suite, submissions, tmp_path / "roster.csv", "--roster-column",
                       "username", "--csv", gradebook)
    assert done.returncode == 1, done.stderr
    assert done.stdout.decode().splitlines()[-4:] == [
        "rob score 2 of 2: 2 passed, 0 failed, 0 timeout, 0 crash, 0 too much output",
        "frank score 0 of 2: no submission",
        "zed score 2 of 2: 2 passed, 0 failed, 0 timeout, 0 crash, 0 too much output "
        "(not on the roster)",
        "4 students, mean score 1.5 of 2; 3 passed every case, 1 without a program, "
        "1 not on the roster",
    ]
    rows = list(csv.reader(io.StringIO(gradebook.read_text())))
    assert [(row[0], row[1], row[-1]) for row in rows] == [
        ("student", "score", "note"), ("jane", "2", ""), ("rob", "2", ""),
        ("frank", "0", "no submission"), ("zed", "2", "not on the roster")]


@pytest.mark.parametrize("roster, column, ids", [
    (ROSTER, "Username", ["jane", "rob", "frank"]),
    (b'id\nann\n"bo b2"\n', None, None),
    (b'student\r\n"ann",x\r\n"b""ob",y\r\n', None, None),
    (b'\xef\xbb\xbfann\r\n# dropped\r\n\r\nbob\r\n', None, ["ann", "bob"]),
    (b'Name,Id\n"Line\nbreak, Al",al\nbo,bo\n', "id", ["al", "bo"]),
])
def test_rosters_as_exported_give_their_ids(tmp_path, roster, column, ids):
    """A roster's ids are those osdemo cases makes suites for, in its order."""
    (tmp_path / "roster.csv").write_bytes(roster)
    done = tool("osdemo-cases", "inorder", "--roster", tmp_path / "roster.csv", "--seed", "s",
                "--count", "1", "--out", tmp_path / "out",
                *(["--roster-column", column] if column else []))
    if ids is None:
        assert done.returncode == 2 and b"an id is 1 to 64 letters" in done.stderr
    else:
        assert done.returncode == 0, done.stderr
        assert [line.split()[-1].rsplit("/", 1)[-1] for line in done.stdout.decode().splitlines()] == ids


@pytest.mark.parametrize("roster, column, message", [
    (b"s1\n" + b"x" * 65 + b"\n", None, "roster line 2: an id is 1 to 64 letters, digits, '.', '_', "
     "'-' and '@', not beginning with '.'"),
    (b"Name,Id\nAl,al\n", "email", "roster line 1: no column named email in the heading"),
    (b'Name,Id\n"Al,al\n', "id", "roster line 2: a quoted field has no closing quote"),
    (b"Name,Id\nAl,\n", "Id", "roster line 2: an id is 1 to 64 letters, digits, '.', '_', '-' "
     "and '@', not beginning with '.' (the Id field is empty)"),
])
def test_a_bad_roster_stops_grading_before_the_first_case(tmp_path, suite, roster, column, message):
    (tmp_path / "roster.csv").write_bytes(roster)
    done = grade_class(suite, class_of(["al"]), tmp_path / "roster.csv",
                       *(["--roster-column", column] if column else []))
    assert (done.returncode, done.stdout) == (2, b"")
    assert done.stderr.decode() == f"osdemo-grade: {tmp_path / 'roster.csv'}: {message}\n"

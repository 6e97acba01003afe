"""osdemo practice: problems from a seed, answers piped a line each, keys and sheets."""
import re
import subprocess
from html.parser import HTMLParser

import pytest

from harness import BIN, ROOT, Screen

TOPICS = ["sched:fcfs", "sched:rr", "paging:lru", "paging:clock", "disk:sstf", "disk:cscan",
          "deadlock", "dupask", "dupargs", "flatcat", "usercat", "roottree"]


def practice(*args, answers=b"", env=None):
    return subprocess.run([str(BIN / "osdemo-practice"), *map(str, args)], input=answers,
                          capture_output=True, env=env, timeout=30)


def key_of(topic, seed, count=1):
    """The right values of --reveal, cell by cell, every problem's in turn."""
    done = practice("--seed", seed, "--count", count, "--reveal", topic)
    assert done.returncode == 0, done.stderr
    values = []
    for part in done.stdout.decode().split("\nAnswers:\n")[1:]:
        values += [line.split(": ", 1)[1] for line in part.split("\n\n")[0].splitlines()]
    return values


def test_the_topics_are_listed():
    done = practice("--list")
    names = [line.split()[0] for line in done.stdout.decode().splitlines()]
    assert done.returncode == 0 and set(TOPICS) <= set(names)


@pytest.mark.parametrize("topic", TOPICS)
def test_the_right_answers_piped_score_full_marks(topic):
    values = key_of(topic, "e2e")
    done = practice("--seed", "e2e", topic, answers="".join(v + "\n" for v in values).encode())
    assert (done.returncode, done.stderr) == (0, b"")
    lines = done.stdout.decode().split("\n\n")[1].splitlines()
    assert len(lines) == 2 * len(values)
    assert all(q.endswith("?") for q in lines[0::2]) and set(lines[1::2]) == {"right"}
    assert f"\nscore: {len(values)} of {len(values)}\n\nExplanation:\n" in done.stdout.decode()


def test_a_wrong_answer_is_told_the_right_value_and_its_step():
    values = key_of("sched:fcfs", "7")
    wrong = ["999"] + values[1:]
    done = practice("--seed", "7", "sched:fcfs", answers="".join(v + "\n" for v in wrong).encode())
    text = done.stdout.decode()
    assert f"P1, waiting time?\nwrong: the right value is {values[0]}: P1 runs " in text
    assert f"score: {len(values) - 1} of {len(values)}" in text


def test_the_same_seed_gives_the_same_bytes_and_a_student_their_own():
    first = practice("--seed", "course", "--student", "s1", "--count", "2", "--reveal", "disk:scan")
    again = practice("--seed", "course", "--student", "s1", "--count", "2", "--reveal", "disk:scan")
    other = practice("--seed", "course", "--student", "s2", "--count", "2", "--reveal", "disk:scan")
    assert first.returncode == 0 and first.stdout == again.stdout != other.stdout
    assert b"Problem 2 of 2 (disk:scan)" in first.stdout


@pytest.mark.parametrize("args, answers, status, stderr", [
    (["--seed", "1", "sched:nope"], b"", 2,
     "osdemo practice: no topic named sched:nope (--list shows them)\n"),
    (["--student", "s1", "deadlock"], b"", 2, "osdemo practice: --student needs the course's --seed\n"),
    ([], b"", 2, "osdemo practice: a TOPIC is required (--list shows them)\n"),
    (["--seed", "1", "paging:fifo"], b"7 - -\n", 1,
     "osdemo practice: the answers ended before the questions did\n"),
])
def test_bad_use_gets_one_line(args, answers, status, stderr):
    done = practice(*args, answers=answers)
    assert (done.returncode, done.stderr.decode()) == (status, stderr)


class Cells(HTMLParser):
    """Counts blank and filled table cells of a sheet, and its scripts and links."""

    def __init__(self):
        super().__init__()
        self.blank = self.filled = self.fetches = 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "td":
            self.blank += attrs.get("class") == "blank"
            self.filled += "class" not in attrs
        self.fetches += tag in ("script", "link", "img") or "src" in attrs


def test_worksheet_and_key_through_the_front_door(tmp_path):
    sheet, key = tmp_path / "sheet.html", tmp_path / "key.html"
    done = subprocess.run([str(ROOT / "osdemo"), "practice", "--seed", "w", "--count", "3",
                           "--worksheet", sheet, "--key", key, "paging:opt"],
                          capture_output=True, timeout=120, env={"OSDEMO_BIN": str(BIN),
                                                                 "PATH": "/usr/bin:/bin"})
    assert (done.returncode, done.stdout, done.stderr) == (0, b"", b"")
    cells = len(key_of("paging:opt", "w", 3))
    blank, filled = Cells(), Cells()
    blank.feed(sheet.read_text())
    filled.feed(key.read_text())
    assert blank.blank == cells and blank.filled == 0 and blank.fetches == 0
    assert filled.filled == blank.blank and filled.blank == 0 and filled.fetches == 0
    assert key.read_text().count("<svg") == 3


def test_an_answer_that_is_no_answer_is_asked_for_again_and_not_marked():
    values = key_of("sched:fcfs", "7")
    done = practice("--seed", "7", "sched:fcfs",
                    answers=("abc\n\n" + "".join(v + "\n" for v in values)).encode())
    text = done.stdout.decode()
    assert (done.returncode, done.stderr) == (0, b"")
    assert "P1, waiting time?\na whole number, please\nP1, waiting time?\n" \
           "a whole number, please\nP1, waiting time?\nright\n" in text
    assert "average, waiting time (two decimals)?\nright\n" in text
    assert f"score: {len(values)} of {len(values)}" in text


def test_the_sheet_and_key_share_an_id_and_never_show_the_seed(tmp_path):
    sheet, key = tmp_path / "sheet.html", tmp_path / "key.html"
    done = practice("--seed", "week5", "--student", "s1234", "--worksheet", sheet, "--key", key,
                    "sched:rr")
    assert (done.returncode, done.stderr) == (0, b"")
    ids = [re.search(r"Sheet ([0-9a-f]{4}-[0-9a-f]{4})", f.read_text()) for f in (sheet, key)]
    assert ids[0] and ids[1] and ids[0].group(1) == ids[1].group(1)
    assert "week5" not in sheet.read_text() + key.read_text()
    assert "Student id: s1234" in sheet.read_text()


@pytest.mark.parametrize("key", ["sheet.html", "./sheet.html", "sub/../sheet.html"])
def test_a_key_in_the_sheets_place_is_refused(tmp_path, key):
    (tmp_path / "sub").mkdir()
    done = subprocess.run([str(BIN / "osdemo-practice"), "--seed", "1", "--worksheet",
                           "sheet.html", "--key", key, "deadlock"], capture_output=True,
                          cwd=tmp_path, timeout=30)
    assert (done.returncode, done.stderr.decode()) == (
        2, "osdemo practice: --worksheet and --key name the same file: "
           "the key would take the sheet's place\n")
    assert not (tmp_path / "sheet.html").exists()


def test_a_roster_gives_each_student_the_sheet_and_key_of_their_own(tmp_path):
    roster = tmp_path / "roster.csv"
    roster.write_bytes(b'\xef\xbb\xbfname,login\r\n"Doe, Jane",jdoe\r\n"Roe, Rick",rroe\r\n')
    done = practice("--roster", roster, "--roster-column", "login", "--seed", "wk", "--count",
                    "2", "--worksheet", tmp_path / "sheets", "--key", tmp_path / "keys",
                    "paging:lru")
    assert (done.returncode, done.stdout, done.stderr) == (0, b"", b"")
    assert sorted(p.name for p in (tmp_path / "sheets").iterdir()) == ["jdoe.html", "rroe.html"]
    for student in ("jdoe", "rroe"):
        alone = tmp_path / f"{student}-alone"
        alone.mkdir()
        one = practice("--student", student, "--seed", "wk", "--count", "2", "--worksheet",
                       alone / "sheet.html", "--key", alone / "key.html", "paging:lru")
        assert one.returncode == 0, one.stderr
        assert (tmp_path / "sheets" / f"{student}.html").read_bytes() == \
            (alone / "sheet.html").read_bytes()
        assert (tmp_path / "keys" / f"{student}.html").read_bytes() == \
            (alone / "key.html").read_bytes()


@pytest.mark.parametrize("args, stderr", [
    (["--roster", "r.csv", "--seed", "1", "--worksheet", "d", "--key", "d"],
     "--worksheet and --key name the same file: the key would take the sheet's place"),
    (["--roster", "r.csv", "--seed", "1"],
     "--roster writes sheets: give --worksheet DIR, --key DIR or both"),
    (["--roster", "r.csv", "--worksheet", "d"], "--roster needs the course's --seed"),
    (["--roster", "r.csv", "--seed", "1", "--student", "s", "--worksheet", "d"],
     "--roster and --student: a roster names the students"),
    (["--roster-column", "id", "--seed", "1"], "--roster-column needs --roster"),
])
def test_a_roster_misused_is_one_line(tmp_path, args, stderr):
    done = subprocess.run([str(BIN / "osdemo-practice"), *args, "deadlock"], capture_output=True,
                          cwd=tmp_path, timeout=30)
    assert (done.returncode, done.stderr.decode()) == (2, f"osdemo practice: {stderr}\n")
    assert list(tmp_path.iterdir()) == []


def test_a_roster_with_an_unsafe_id_writes_nothing(tmp_path):
    (tmp_path / "r.csv").write_text("id\nann\n../evil\n")
    done = subprocess.run([str(BIN / "osdemo-practice"), "--roster", "r.csv", "--seed", "1",
                           "--worksheet", "d", "deadlock"], capture_output=True, cwd=tmp_path,
                          timeout=30)
    assert done.returncode == 1
    assert done.stderr.decode().startswith("osdemo practice: r.csv: roster line 3: an id is 1 to 64 ")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["r.csv"]


def test_an_unwritable_sheet_is_one_line(tmp_path):
    done = practice("--seed", "1", "--worksheet", tmp_path / "no" / "sheet.html", "deadlock")
    assert (done.returncode, done.stderr.decode()) == (
        1, f"osdemo practice: cannot write {tmp_path / 'no' / 'sheet.html'}\n")


def test_typed_answers_on_a_terminal_follow_their_questions():
    values = key_of("deadlock", "typed")
    screen = Screen("osdemo-practice", args=["--seed", "typed", "deadlock"], env={"NO_COLOR": "1"})
    screen.wait_for("P1, need (numbers apart by blanks)? ")
    screen.answer(values[0])
    screen.wait_for("right")
    screen.answer("9 9 9")
    screen.wait_for(f"wrong: the right value is {values[1]}: P2 needs ")
    for value in values[2:]:
        screen.settle(0.05)
        screen.answer(value)
    status, _ = screen.wait_end()
    assert status == 0
    assert f"\r\nscore: {len(values) - 1} of {len(values)}\r\n".encode() in screen.transcript

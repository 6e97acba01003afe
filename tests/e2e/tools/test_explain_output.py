"""What osdemo explain writes: the explanations of textbook examples byte for
byte, the chart's characters and colours by terminal and locale, a typed run
in a terminal, a run that stopped on bad input, and its own usage errors."""
import json
import os
import subprocess
from pathlib import Path

import pytest

from harness import BIN, ROOT, run

GOLDEN = Path(__file__).parent / "explain_golden"
PLAIN = {"LANG": "C", "LC_ALL": "", "LC_CTYPE": ""}


def explain(*args, answers=b"", env=None):
    return run("osdemo-explain", answers, args=args, env={**PLAIN, **(env or {})})


@pytest.mark.parametrize("name", ["inorder", "agedpg", "safechk", "turnque"])
def test_textbook_examples_are_explained_as_written(name):
    answers = (GOLDEN / f"{name}.answers").read_bytes()
    plain = run(name, answers, env=PLAIN)
    done = explain(name, answers=answers)
    assert done.status == plain.status == 0
    assert done.stdout == plain.stdout + (GOLDEN / f"{name}.explained").read_bytes()


BURSTS = b"2\nA 3\nB 2\n"


@pytest.mark.parametrize("options, env, bar", [
    ((), {"LANG": "C.UTF-8"}, "████████████▓▓▓▓▓▓▓▓"),
    (("--ascii",), {"LANG": "C.UTF-8"}, "############========"),
    ((), {"LANG": "C"}, "############========"),
    ((), {"LANG": "C.UTF-8", "LC_ALL": "POSIX"}, "############========"),
])
def test_the_chart_takes_block_characters_only_in_a_utf8_locale(options, env, bar):
    done = explain(*options, "inorder", answers=BURSTS, env=env)
    chart = done.stdout.decode().split("How inorder ran\n\n")[1].splitlines()
    assert chart[:3] == ["A" + " " * 17 + "B", bar[:1] * 18 + bar[-1:] * 12,
                         "0" + " " * 17 + "3" + " " * 11 + "5"]
    assert b"\x1b" not in done.stdout  # off a terminal never a colour


def test_a_run_stopped_on_bad_input_says_what_it_had_and_where_it_stopped():
    done = explain("--json", "/dev/stdout", "inorder", answers=b"2\nA 3\nB x\n")
    assert done.status == 1
    assert done.error == 'inorder: expected a number for a process time, got "x"\n'
    text = done.stdout.decode()
    assert ("The run stopped early: expected a number for a process time, got \"x\"\n\n"
            "What it had read\n  read 2\n  read \"A\"\n  read 3\n  read \"B\"\n") in text
    assert '"stopped": "expected a number for a process time, got \\"x\\""' in text


def test_a_run_that_read_nothing_adds_nothing():
    plain = run("inorder", b"", env=PLAIN)
    done = explain("inorder", answers=b"")
    assert (done.stdout, done.stderr, done.status) == (plain.stdout, plain.stderr, plain.status)


@pytest.mark.parametrize("args, message", [
    ((), "osdemo explain: no program named (osdemo explain --help)\n"),
    (("nosuch",), "osdemo explain: no program named 'nosuch' (osdemo list shows them)\n"),
    (("--json",), "osdemo explain: --json needs a file name\n"),
    (("--wide", "inorder"), "osdemo explain: unknown option --wide (osdemo explain --help)\n"),
])
def test_usage_errors_are_one_line_and_status_2(args, message):
    done = explain(*args)
    assert (done.status, done.stdout, done.error) == (2, b"", message)


def test_a_file_that_cannot_be_written_is_reported_after_the_run(tmp_path):
    done = explain("--svg", str(tmp_path / "no" / "such.svg"), "inorder", answers=BURSTS)
    assert done.status == 1
    assert b"How inorder ran" in done.stdout
    assert done.error == f"osdemo explain: cannot write {tmp_path}/no/such.svg: " \
                         "No such file or directory\n"


@pytest.mark.parametrize("no_colour", [False, True])
def test_typed_in_a_terminal_the_chart_has_a_colour_per_process(screen, monkeypatch, no_colour):
    monkeypatch.delenv("NO_COLOR", raising=False)
    env = {"LANG": "C.UTF-8", **({"NO_COLOR": ""} if no_colour else {})}
    s = screen("osdemo-explain", args=["burstord"], env=env)
    s.wait_for("ENTER THE NO.OF JOBS :")
    s.answer("2")
    s.wait_for("ENTER 1 PROCESS BURST TIME:")
    s.answer("5")
    s.wait_for("ENTER 2 PROCESS BURST TIME:")
    s.answer("2")
    s.wait_for("AVERAGE RESPONSE TIME=1.000000")
    s.key()
    status, _ = s.wait_end()
    assert status == 0
    assert "Notes" in s.text()
    assert "J2" in s.transcript.decode() and "█" in s.transcript.decode()
    coloured = b"\x1b[33mJ2" in s.transcript and b"\x1b[36m" in s.transcript
    assert coloured != no_colour


def test_the_front_door_runs_it(tmp_path):
    done = subprocess.run([str(ROOT / "osdemo"), "explain",
                           "--ascii", "burstord"], input=b"1\n4\n", capture_output=True,
                          env={**os.environ, "OSDEMO_BIN": str(BIN)}, cwd=tmp_path, timeout=60)
    assert done.returncode == 0
    assert b"How burstord ran" in done.stdout


@pytest.mark.parametrize("name, answers, env, record", [
    ("inorder", b"2\nA 3\nB 2\n", {},
     "number the number of processes: 2\nword a process name: A\nnumber a process time: 3\n"
     "word a process name: B\nnumber a process time: 2\n"),
    ("inorder", b"2\nA x\n", {},
     'number the number of processes: 2\nword a process name: A\n'
     'stop expected a number for a process time, got "x"\n'),
    ("flatcat", b"x\n", {"OSDEMO_SCREEN": "png:screen.png"}, "unread the number of file names\n"),
])
def test_the_console_records_each_value_it_scans(tmp_path, name, answers, env, record):
    plain = run(name, answers, env=env, cwd=tmp_path)
    recorded = run(name, answers, env={**env, "OSDEMO_SCANS": str(tmp_path / "scans")},
                   cwd=tmp_path)
    assert (recorded.stdout, recorded.status) == (plain.stdout, plain.status)
    assert (tmp_path / "scans").read_text() == record


def test_a_record_that_cannot_be_written_is_bad_input(tmp_path):
    done = run("inorder", b"1\nA 3\n", env={"OSDEMO_SCANS": "no/scans"}, cwd=tmp_path)
    assert done.status == 1
    assert done.error == "inorder: cannot write the record of scanned values to no/scans: " \
                         "No such file or directory\n"


@pytest.mark.parametrize("name, answers, key, expected", [
    ("agedpg", b"4\n1 2 1 3\n", "paging", {
        "frames": 3, "references": [1, 2, 1, 3], "faults": 3, "steps": [
            {"reference": 1, "frames": [1, None, None], "fault": True, "victim": None},
            {"reference": 2, "frames": [1, 2, None], "fault": True, "victim": None},
            {"reference": 1, "frames": [1, 2, None], "fault": False, "victim": None},
            {"reference": 3, "frames": [1, 2, 3], "fault": True, "victim": None}]}),
    ("safechk", b"2\n1\n1 1\n0\n1\n1\n0\n", "safety", {
        "need": [[1], [0]], "safe": True, "sequence": [1, 2], "steps": [
            {"process": 1, "work": [1], "can_finish": True, "work_after": [1]},
            {"process": 2, "work": [1], "can_finish": True, "work_after": [2]},
            {"process": 1, "work": [2], "can_finish": False},
            {"process": 2, "work": [2], "can_finish": False}]}),
    ("turnque", b"2\nA 0 3\nB 5 1\n2\n", "schedule", {
        "segments": [{"process": "A", "start": 0, "end": 2}, {"process": "A", "start": 2, "end": 3},
                     {"process": None, "start": 3, "end": 5}, {"process": "B", "start": 5, "end": 6}],
        "processes": [
            {"name": "A", "arrival": 0, "burst": 3, "finish": 3, "turnaround": 3, "waiting": 0},
            {"name": "B", "arrival": 5, "burst": 1, "finish": 6, "turnaround": 1, "waiting": 0}]}),
])
def test_the_json_keeps_its_pinned_layout(tmp_path, name, answers, key, expected):
    explain("--json", str(tmp_path / "run.json"), name, answers=answers)
    explanation = json.loads((tmp_path / "run.json").read_text())
    assert sorted(explanation) == sorted(["program", "steps", "notes", key])
    assert explanation["program"] == name and explanation[key] == expected
    assert all(list(step) == ["text"] for step in explanation["steps"])


@pytest.mark.parametrize("record, message", [
    ("number the number of jobs: 1\n",
     "value 1 was read for 'the number of jobs', where inorder reads 'the number of processes'"),
    ("number the number of processes: 1\nnumber a process name: 3\n",
     "value 2 is a number, where inorder reads a process name"),
    ("number the number of processes: 11\n",
     "value 1 is 11, which inorder refuses for the number of processes"),
    ("number the number of processes: 1\nword a process name: A\nnumber a process time: 3\n"
     "number the quantum: 2\n", "it holds 4 values, the dialogue reads 3"),
])
def test_a_record_that_does_not_match_the_dialogue_is_refused(tmp_path, record, message):
    # A stand-in for a program whose dialogue moved away from its description.
    stand_in = tmp_path / "inorder"
    stand_in.write_text(f"#!/bin/sh\nprintf '{record}' > \"$OSDEMO_SCANS\"\n")
    stand_in.chmod(0o755)
    done = explain("inorder", env={"OSDEMO_BIN": str(tmp_path)})
    assert (done.status, done.stdout) == (1, b"")
    assert done.error == "osdemo explain: cannot explain the run: the record does not match " \
                         f"inorder's dialogue: {message}\n"

"""Typed dialogues: schedulers, paging and the safe-state checker."""
import pytest

from harness import run
from page import PAGE, drive, native_screens, piped, session, with_answers

INORDER = [("answer", "enter no of processes:", "3"),
           ("answer", "enter process1 name: ", "P1 5"),
           ("answer", "enter process2 name: ", "P2 3"),
           ("answer", "enter process3 name: ", "P3 8"), ("key", "x")]
TURNQUE = [("answer", "Enter the no. of jobs:", "3"),
           ("answer", "Enter process name,arrival time and burst time:", "A 0 5"),
           ("answer", "Enter process name,arrival time and burst time:", "B 1 3"),
           ("answer", "Enter process name,arrival time and burst time:", "C 2 8"),
           ("answer", "Enter quantum:", "2"), ("key", "x")]
RAREPG = [("answer", "Enter length of reference string:", "5"),
          ("answer", " Enter reference string:", "1 2 3 4 1"),
          ("answer", " Enter number of frames:", "3"), ("key", "x")]
# Frame rows past the last screen row: the moves are ignored and the screen scrolls.
RAREPG_SCROLLING = [("answer", "Enter length of reference string:", "25"),
                    ("answer", " Enter reference string:", " ".join(["1 2 3 4 5"] * 5)),
                    ("answer", " Enter number of frames:", "4"), ("key", "x")]
SAFECHK = [("answer", "\nEnter no of processes:", "3"),
           ("answer", "\nEnter no of resource classes:", "2"),
           ("answer", "(resources in existence):", "4"), ("answer", "(resources available):", "1"),
           ("answer", "(resources in existence):", "3"), ("answer", "(resources available):", "1"),
           ("answer", "allocation matrix.\n", "1 0"), ("answer", "", "0 1"),
           ("answer", "", "1 1"), ("answer", "request matrix.\n", "2 1"),
           ("answer", "", "0 1"), ("answer", "", "1 0")] + [("key", "x")] * 16


@pytest.mark.parametrize("program, steps", [
    ("inorder", INORDER), ("turnque", TURNQUE), ("rarepg", RAREPG), ("rarepg2", RAREPG),
    ("rarepg", RAREPG_SCROLLING), ("safechk", SAFECHK),
], ids=["schedulers-inorder", "schedulers-turnque", "paging-rarepg", "paging-rarepg2",
        "paging-rarepg-scrolling", "safechk"])
def test_typed_dialogue_matches_the_native_program(program, steps):
    page = session(program, steps, copy=True)
    assert page["focused"] == "keys"
    status = native_screens(program, steps, page["snapshots"])
    assert page["status"] == str(status) == "0"
    native = run(program, piped(steps))
    assert page["transcript"] == with_answers(native.text, steps)
    assert page["clipboard"] == page["transcript"]
    assert page["messages"] == native.error == ""


FARSIGHT = [("answer", "Enter the length of reference string:", "5"),
            ("answer", "Enter the frame size:", "3"),
            ("answer", "Enter the reference string:", "1 2 3 1 4")]


def test_pasted_answers_run_as_piped_input():
    page = drive(dict(page=str(PAGE), pick="farsight", paste=piped(FARSIGHT)))
    native = run("farsight", piped(FARSIGHT))
    assert page["status"] == str(native.status) == "0"
    # No key wait holds a piped run up; the answers show after their prompts.
    assert page["transcript"] == with_answers(native.text, FARSIGHT)
    assert page["snapshots"][-1]["screen"].startswith(
        "Enter the length of reference string:5\nEnter the frame size:3\n")


def test_ctrl_d_ends_the_input_as_on_a_terminal():
    steps = INORDER[:2] + [("end",)]
    page = session("inorder", steps)
    status = native_screens("inorder", steps, page["snapshots"])
    native = run("inorder", piped(steps))
    assert page["status"] == str(status) == str(native.status) == "1"
    assert page["messages"] == native.error == "inorder: the input ended before a process name\n"
    assert page["transcript"] == with_answers(native.text, steps)

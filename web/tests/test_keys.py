"""Keys on the page's screen reach the program as a terminal's bytes: UTF-8,
the arrows' and Escape's sequences, a paste; Stop and Ctrl+C end the run as
Ctrl-C ends it on a terminal."""
import pytest

from harness import run
from page import native_screens, piped, session, with_answers
from test_dialogues import INORDER

INORDER_ONE = [("answer", "enter no of processes:", "1"),
               ("answer", "enter process1 name: ", "Zd 5"), ("key", "x")]


@pytest.mark.parametrize("name", [
    "Zo\u00eb\u20ac",   # four characters, seven bytes
    "AB\x1b[DC",        # ArrowLeft on the way
    "AB\x1bCD",         # Escape
    "\u00e9t\u00e9",    # five bytes
], ids=["utf-8", "arrow", "escape", "accents"])
def test_typed_bytes_reach_the_program_as_on_a_terminal(name):
    steps = [("answer", "enter no of processes:", "1"),
             ("answer", "enter process1 name: ", f"{name} 5")]
    page = session("inorder", steps)
    status = native_screens("inorder", steps, page["snapshots"])
    native = run("inorder", piped(steps).encode())
    error = native.stderr.decode()
    assert page["status"] == str(status) == str(native.status) == "1"
    assert page["messages"] == error
    assert error.startswith("inorder: a process name holds at most 4 characters")
    assert page["transcript"] == with_answers(native.stdout.decode(), steps)


def test_backspace_takes_back_a_whole_utf8_character():
    # "Zoë" typed and erased twice, then "d 5": the program reads "Zd 5".
    typed = [{"type": "Zo\u00eb"}, {"press": "Backspace"}, {"press": "Backspace"}]
    page = session("inorder", [INORDER_ONE[0], *typed, {"answer": "d 5"}, ("key", "x")])
    native = run("inorder", piped(INORDER_ONE))
    assert page["status"] == str(native.status) == "0"
    assert page["transcript"] == with_answers(native.text, INORDER_ONE)


def test_a_phones_keyboard_composing_words_types_them():
    # Each answer composed by the input method (shown at the cursor meanwhile), then Enter.
    steps = [step for answer in [s[2] for s in INORDER if s[0] == "answer"]
             for step in ({"compose": answer}, {"press": "Enter"})]
    page = session("inorder", [*steps, ("key", "x")], phone=True,
                   viewport={"width": 375, "height": 667})
    answers = [s[2] for s in INORDER if s[0] == "answer"]
    assert page["composing"] == [{"value": a, "opacity": "1", "waiting": "answer"} for a in answers]
    assert page["status"] == "0"
    assert page["transcript"] == with_answers(run("inorder", piped(INORDER)).text, INORDER)


def test_ctrl_v_types_the_clipboard():
    clipboard = "".join(step[2] + "\n" for step in INORDER if step[0] == "answer")
    page = session("inorder", [{"clipboard": clipboard}, ("key", "x")])
    native = run("inorder", piped(INORDER))
    assert page["status"] == str(native.status) == "0"
    assert page["transcript"] == with_answers(native.text, INORDER)


def test_a_megabyte_pasted_goes_through_the_line_editing_and_stop_still_ends_the_run():
    # Sixteen lines as long as an answer can be, each erased with Ctrl-U,
    # then "Zd": the screen shows "Zd" once the whole megabyte is taken.
    erased = ("x" * 65000 + "\x15") * 16
    steps = [INORDER_ONE[0], {"clipboard": erased + "Zd"}, {"see": "name: Zd"}, ("stop",)]
    page = session("inorder", steps)
    assert page["snapshots"][-2]["screen"].split("\n")[1] == "enter process1 name: Zd"
    assert page["status"] == "130"
    assert page["screen"].split("\n")[1] == "enter process1 name: Zd^C"


# The screen is the terminal's (in line mode it echoes ^C); the transcript is
# what the program wrote up to the stop, as a full run writes it.
@pytest.mark.parametrize("stop", ["stop", "interrupt"])
@pytest.mark.parametrize("at", [2, len(INORDER) - 1], ids=["answer", "key"])
def test_stop_and_ctrl_c_end_the_run_with_status_130(stop, at):
    steps = INORDER[:at] + [(stop,)]
    page = session("inorder", steps)
    assert native_screens("inorder", steps, page["snapshots"]) == 130
    assert page["status"] == "130"
    assert page["state"] == "inorder ended with status 130."
    assert page["messages"] == ""
    full = with_answers(run("inorder", piped(INORDER)).text, INORDER)
    assert full.startswith(page["transcript"]) and page["transcript"].count("\n") >= at


def test_start_again_ends_the_waiting_run_without_a_trace_on_the_new_one():
    # The first run, stopped by Start again, shows neither its ^C nor its status.
    page = session("inorder", [INORDER[0], {"click": "#restart"}, *INORDER])
    status = native_screens("inorder", INORDER, page["snapshots"][1:])
    assert page["status"] == str(status) == "0"
    assert page["transcript"] == with_answers(run("inorder", piped(INORDER)).text, INORDER)

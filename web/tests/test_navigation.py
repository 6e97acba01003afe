"""The page around the run: Back, leaving with files in memory, the page
without JavaScript, and the screen's accessible names."""
import base64

from harness import run
from page import PAGE, drive, page_steps, piped, session, with_answers
from test_dialogues import INORDER

IN_TXT = [{"name": "in.txt", "base64": base64.b64encode(b"one two\n").decode()}]


def test_back_returns_to_the_picker_from_a_picked_program():
    page = drive(dict(page=str(PAGE), pick="inorder", steps=page_steps(INORDER), back=True))
    assert page["status"] == "0"
    assert page["afterBack"] == {"url": "", "run": False, "focused": "inorder"}


def test_leaving_asks_first_only_while_files_are_in_memory():
    steps = [("answer", "enter the file name: ", "in.txt"), ("key", "x")]
    kept, empty = drive([
        dict(page=str(PAGE), program="texttaly", uploads=IN_TXT, steps=page_steps(steps),
             reload=True),
        dict(page=str(PAGE), program="inorder", steps=page_steps(INORDER), reload=True)])
    assert kept["dialogs"] == ["beforeunload"] and kept["filesAfterReload"] == 1
    assert empty["dialogs"] == []


def test_a_reload_or_back_during_a_run_with_answers_asks_first_and_keeps_the_run():
    # Both refused: the run goes on where it was and ends as a whole run does.
    leave = [{"leave": "reload"}, {"leave": "back"}]
    page = drive(dict(page=str(PAGE), pick="inorder",
                      steps=page_steps([*INORDER[:2], *leave, *INORDER[2:]])))
    assert page["left"] == [
        {"dialogs": ["beforeunload"], "url": "?program=inorder", "run": True, "waiting": "answer"},
        {"dialogs": ["confirm"], "url": "?program=inorder", "run": True, "waiting": "answer"}]
    assert page["status"] == "0"
    assert page["transcript"] == with_answers(run("inorder", piped(INORDER)).text, INORDER)


def test_without_javascript_the_page_says_what_it_needs():
    page = drive(dict(page=str(PAGE), javascript=False))
    assert "This page needs JavaScript" in page["text"]


def test_the_screen_and_its_keys_field_have_accessible_names():
    page = session("inorder", INORDER, aria=True)
    assert page["aria"].splitlines()[:1] == ['- group "The program\'s screen, 80 columns by 25 rows":']
    assert '- textbox "Keys for the program; type answers and press keys here"' in page["aria"]

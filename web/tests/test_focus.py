"""The keyboard focus: keys reach the program after a click anywhere on its
screens and after every toolbar action; the cursor shows only while the
screen has the focus; Space never scrolls the page while the program waits."""
from harness import run
from page import piped, session, with_answers
from test_dialogues import INORDER
from test_graphics import ROOTTREE

PROBE = {"probe": True}


def test_toolbar_actions_hand_the_focus_back_and_the_cursor_follows_it():
    page = session("inorder", [
        PROBE, {"click": "#copy"}, PROBE, INORDER[0],  # Enter after Copy answers, not copies
        {"press": "Tab"}, PROBE, {"press": "Shift+Tab"}, PROBE,
        {"press": "Tab"}, {"click": "#screen-text"}, PROBE, *INORDER[1:]], viewport=SMALL)
    start, after_copy, tabbed_away, tabbed_back, clicked = page["probes"]
    for probe in (start, after_copy, tabbed_back, clicked):
        assert (probe["focused"], probe["cursorShown"]) == ("keys", True)
    assert tabbed_away["focused"] != "keys" and not tabbed_away["cursorShown"]
    assert page["status"] == "0"
    assert page["transcript"] == with_answers(run("inorder", piped(INORDER)).text, INORDER)


SMALL = {"width": 1280, "height": 720}  # the page is taller than the window


def test_a_click_on_the_canvas_gives_it_the_keys_and_space_never_scrolls():
    page = session("roottree", [
        *ROOTTREE[:-1], {"click": "#run-heading"}, PROBE,  # nothing focused
        {"click": "#graphics"}, PROBE, {"click": "#run-heading"}, ("key", " "), PROBE,
    ], viewport=SMALL)
    unfocused, on_canvas, after_space = page["probes"]
    assert unfocused["focused"] == "BODY"
    assert on_canvas["focused"] == "keys"
    # Space, pressed with nothing focused, answered the key wait; the page stayed put.
    assert page["status"] == "0"
    assert after_space["scrollY"] == unfocused["scrollY"] > 0

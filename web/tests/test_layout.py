"""The screens' size and place: in graphics mode the graphics screen takes the
text screen's place, at the largest whole scale at which all of it fits the
window below the controls; on a phone and at 200 % zoom the screens scale to
the width, nothing scrolls sideways (the answer file's field opened too) and
the instruction line stays in view."""
import pytest

from page import PAGE, drive, page_steps
from test_dialogues import INORDER
from test_graphics import ROOTTREE

PROBE = {"probe": True}
WINDOWS = [(1280, 720), (1366, 768), (1400, 1000), (1440, 900), (1920, 1080), (3840, 2160)]
ZOOMED = {"width": 683, "height": 384}  # 1366x768 at 200 %


def graphics_sessions(windows, **script):
    return drive([dict(page=str(PAGE), program="roottree", viewport=viewport,
                       steps=page_steps([*ROOTTREE[:-1], PROBE, ROOTTREE[-1], PROBE]), **script)
                  for viewport in windows])


def fits(box, probe, scale):
    """The whole picture at this scale, from the box's corner, in the window."""
    return (box["left"] + 640 * scale + 4 <= probe["viewport"]["width"] and
            box["top"] + 480 * scale + 4 <= probe["viewport"]["height"])


def test_the_graphics_screen_takes_the_text_screens_place_at_the_largest_scale_that_fits():
    windows = [{"width": w, "height": h} for w, h in WINDOWS]
    for window, page in zip(windows, graphics_sessions(windows)):
        waiting, ended = page["probes"]
        graphics, state = waiting["graphics"], waiting["state"]
        scale = float(waiting["scale"])
        assert not waiting["text"]["shown"], window
        assert graphics["shown"] and graphics["width"] == 640 * scale + 4, window
        assert scale == int(scale) >= 1 and fits(graphics, waiting, scale), window
        assert not fits(graphics, waiting, scale + 1), window
        assert graphics["top"] >= state["bottom"] >= state["top"] >= 0, window
        assert waiting["scrollWidth"] <= window["width"], window
        # Leaving graphics mode shows on the canvas; the text screen is back,
        # under the last picture, which stays in place at full strength.
        assert ended["text"]["shown"] and ended["graphicsEnded"]["shown"], window
        assert ended["graphics"]["top"] == graphics["top"] < ended["text"]["top"], window
        assert ended["graphicsOpacity"] == "1", window
        assert not waiting["graphicsEnded"]["shown"], window
        assert page["status"] == "0"


@pytest.mark.parametrize("program, steps", [
    ("texttaly", [("answer", "enter the file name: ", "missing.txt")]),
    ("dupargs", []),
])
def test_the_file_and_argument_rows_leave_the_whole_text_screen_in_view(program, steps):
    arguments = {"arguments": "missing.txt out.txt"} if program == "dupargs" else {}
    page = drive(dict(page=str(PAGE), program=program, viewport={"width": 1280, "height": 720},
                      steps=page_steps([PROBE, *steps]), **arguments))
    probe = page["probes"][0]
    assert 0 <= probe["state"]["top"] < probe["text"]["top"] < probe["text"]["bottom"] <= 720
    assert page["status"] == "1"


@pytest.mark.parametrize("window, phone", [({"width": 375, "height": 667}, True),
                                           (ZOOMED, False)], ids=["phone", "zoom"])
def test_small_windows_scale_the_screens_to_the_width(window, phone):
    press = "tap" if phone else "click"
    texts = drive(dict(page=str(PAGE), program="inorder", viewport=window, phone=phone,
                       steps=page_steps([{press: "#screen-text"}, PROBE, *INORDER[:-1], PROBE,
                                         INORDER[-1], {press: "#paste summary"}, PROBE])))
    tapped, last_wait, pasting = texts["probes"]
    # A tap on the screen focuses the field that takes the keys: the on-screen keyboard opens.
    assert tapped["focused"] == "keys"
    for probe in (tapped, last_wait):
        assert probe["scrollWidth"] <= window["width"]
        assert 0.9 * window["width"] < probe["text"]["right"] <= window["width"]
        state, cursor = probe["state"], probe["cursor"]
        assert 0 <= state["top"] < state["bottom"] <= window["height"]
        # The cursor's row is in view, below the instruction line.
        assert cursor["shown"] and state["bottom"] <= cursor["top"] < cursor["bottom"] <= window["height"]
    # The answer file's field, opened, fits the width too.
    assert pasting["answers"]["shown"] and pasting["answers"]["right"] <= window["width"]
    assert pasting["scrollWidth"] <= window["width"]
    assert texts["status"] == "0"
    [graphics] = graphics_sessions([window], phone=phone)
    waiting = graphics["probes"][0]
    assert waiting["scrollWidth"] <= window["width"]
    assert fits(waiting["graphics"], waiting, float(waiting["scale"]))
    assert waiting["graphics"]["top"] >= waiting["state"]["bottom"]

"""The graphics screen: the canvas against the PNG screen."""
import base64

from drawing import read_image
from harness import run
from page import PAGE, drive, native_screens, session

ROOTTREE = [("answer", "enter root directory name", "usr"), ("answer", "enter no of files", "3"),
            ("answer", "enter name of file1", "one"), ("answer", "enter name of file2", "two"),
            ("answer", "enter name of file3", "six"), ("key", "x")]


def test_roottree_canvas_matches_the_png_screen(tmp_path):
    page = session("roottree", ROOTTREE, canvas=True, png=True)
    png = tmp_path / "screen.png"
    status = native_screens("roottree", ROOTTREE, page["snapshots"],
                            env={"OSDEMO_SCREEN": f"png:{png}"})
    assert page["status"] == str(status) == "0"
    final = page["snapshots"][-1]
    assert not final["hidden"]
    assert final["width"] % 640 == 0 and final["width"] // 640 == final["height"] // 480 >= 1
    native = read_image(png)
    assert base64.b64decode(final["canvas"]) == native.rgb
    downloaded = tmp_path / "page.png"
    downloaded.write_bytes(base64.b64decode(page["png"]))
    assert read_image(downloaded) == native


def test_pasted_answers_draw_the_screen_the_png_backend_draws(tmp_path):
    # The answers are drawn after their prompts, the key of the key wait is not.
    answers = "usr\n2\nbin\netc\nx\n"
    page = drive(dict(page=str(PAGE), program="roottree", paste=answers, canvas=True))
    png = tmp_path / "screen.png"
    native = run("roottree", answers, env={"OSDEMO_SCREEN": f"png:{png}"})
    assert page["status"] == str(native.status) == "0"
    assert base64.b64decode(page["snapshots"][-1]["canvas"]) == read_image(png).rgb

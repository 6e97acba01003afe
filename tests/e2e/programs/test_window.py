"""The window backend for real, on a virtual X display (Xvfb)."""
import os
import shutil
import subprocess
from pathlib import Path

import pytest

from drawing import read_image, run_drawn
from harness import program, run

XVFB = shutil.which("Xvfb")
# Asked for a window with no display, a build says why it opens none.
NO_BACKEND = b"no window backend" in run("flatcat", "0\n", env={
    "OSDEMO_SCREEN": "window", "DISPLAY": "", "WAYLAND_DISPLAY": "", "SDL_VIDEODRIVER": ""}).stderr
pytestmark = [
    pytest.mark.skipif(XVFB is None, reason="Xvfb is not installed (Debian package xvfb)"),
    pytest.mark.skipif(NO_BACKEND, reason="this build has no window backend (SDL2 not found)"),
]

ANSWERS = "3\nabc\nxyz\npq\n"
SCALE = 2  # the largest whole factor of 640x480 that fits the 1400x1000 display

# Starts flatcat in a window, waits until its diagram is drawn, takes a
# screenshot, presses a key in the window and reports flatcat's status.
DRIVER = r"""
set -u
# A busy machine may keep the new display from taking connections, and a
# sanitizer build from opening its window, for a long while: each wait is for
# the event, or for flatcat to end, the test's own time limit bounding all.
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done
start_flatcat
id=
until id=$(xdotool search --name '^flatcat$' 2>/dev/null | head -1); [ -n "$id" ]; do
  kill -0 $pid 2>/dev/null || { echo "flatcat ended before its window" >&2; cat stderr >&2; exit 1; }
  sleep 0.1
done
xdotool getwindowgeometry "$id" | sed -n 's/ *Geometry: //p' > geometry
type_answers
until grep -q 'circle(245, 260, 7)' trace 2>/dev/null; do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
# The window may have been made anew while it was set up: take the one shown now,
# and say at once when flatcat is gone instead of waiting for its window for good.
id=$(xdotool search --name '^flatcat$' 2>/dev/null | tail -1)
kill -0 $pid 2>/dev/null && [ -n "$id" ] || { echo "flatcat ended before its key" >&2; cat stderr >&2; exit 1; }
import -window "$id" shot.png
xdotool windowfocus --sync "$id" key "${last_key:-q}" ||
  { echo "no key reached flatcat" >&2; kill $pid; exit 1; }
wait $pid
echo $? > status
"""

PIPED = r"""
start_flatcat() { "$FLATCAT" < answers > stdout 2> stderr & pid=$!; }
type_answers() { :; }
"""

# Standard input a terminal: the answers are typed in the window, one typing
# mistake mended with Backspace.
TYPED = r"""
start_flatcat() {
  mkfifo keep  # held open below: the terminal's input never ends, and nothing comes from it
  script -qfec '"$FLATCAT" 2> stderr' /dev/null < keep > stdout & pid=$!
  exec 3> keep
}
type_answers() {
  xdotool windowfocus --sync "$id"
  for keys in "type 3" "key Return" "type abx" "key BackSpace" "type c" "key Return" \
              "type xyz" "key Return" "type pq" "key Return"; do
    xdotool $keys
    sleep 0.1
  done
}
"""


# The answers typed in the window, then a line typed at the terminal while the window has
# the dialogue (seen once its echo is there); after flatcat, what is left at the terminal
# is read (canonical mode off, so a line begun counts too).
TYPED_AT_BOTH = TYPED.replace(
    '"$FLATCAT" 2> stderr', '"$FLATCAT" 2> stderr; stty -icanon min 0 time 0; cat > left'
).replace("type_answers() {", "type_in_window() {") + r'''
type_answers() {
  type_in_window
  echo "rm -rf /tmp/x" >&3
  until grep -q 'rm -rf' stdout; do sleep 0.1; done
}
'''

# Started as from a terminal's shell: a background job of a script would have SIGINT ignored.
CTRL_C = PIPED.replace('"$FLATCAT" <', 'env --default-signal=INT "$FLATCAT" <') + "last_key=ctrl+c\n"


def run_in_window(tmp_path, functions):
    tmp_path.mkdir()
    (tmp_path / "answers").write_text(ANSWERS)
    (tmp_path / "driver.sh").write_text(functions + DRIVER)
    env = {"PATH": "/usr/bin:/bin", "FLATCAT": program("flatcat"), "OSDEMO_SCREEN": "window",
           "OSDEMO_TRACE": str(tmp_path / "trace"), "HOME": str(tmp_path),
           # Sanitizer builds: leaks inside the system's libraries are not ours.
           "LSAN_OPTIONS": f"suppressions={Path(__file__).with_name('window_leaks.supp')}"
                           ":print_suppressions=0"}
    # The server picks a free display number itself and writes it to the pipe, so
    # virtual displays started at the same time elsewhere on the machine never collide.
    number, told = os.pipe()
    server = subprocess.Popen([XVFB, "-displayfd", str(told), "-screen", "0", "1400x1000x24",
                               "-nolisten", "tcp"], pass_fds=[told], stderr=subprocess.DEVNULL)
    os.close(told)
    try:
        with os.fdopen(number) as display:
            env["DISPLAY"] = ":" + display.readline().strip()
        subprocess.run(["bash", "driver.sh"], cwd=tmp_path, env=env, timeout=900, check=True)
    finally:
        server.terminate()
        server.wait(timeout=30)
    return tmp_path


def test_piped_answers_are_echoed_and_the_diagram_matches_the_png(tmp_path):
    window = run_in_window(tmp_path / "window", PIPED)
    assert (window / "status").read_text().strip() == "0"  # the key in the window ended it
    assert (window / "stderr").read_text() == ('flatcat: the dialogue goes on in the window '
                                               '"flatcat"; keys are pressed there\n')
    assert (window / "stdout").read_text() == ""  # the dialogue went to the window alone
    assert (window / "geometry").read_text().strip() == f"{640 * SCALE}x{480 * SCALE}"

    shot = read_image(window / "shot.png")
    (tmp_path / "png").mkdir()
    expected = run_drawn("flatcat", ANSWERS, tmp_path / "png").image.scaled(SCALE)
    # The whole screen, pixel for pixel as the PNG shows it: the diagram, and the
    # dialogue with its echoed answers (five rows of text, the first empty).
    assert shot == expected
    rows = [shot.colours_in(0, 16 * row, 639, 16 * row + 15) for row in range(7)]
    assert [len(colours) > 1 for colours in rows] == [False, True, True, True, True, False, False]


def test_typed_answers_with_backspace_show_as_the_piped_ones(tmp_path):
    typed = run_in_window(tmp_path / "typed", TYPED)
    piped = run_in_window(tmp_path / "piped", PIPED)
    assert (typed / "status").read_text().strip() == "0"
    assert (typed / "stderr").read_text() == ('flatcat: the dialogue goes on in the window '
                                              '"flatcat"; answers and keys are typed there\n')
    assert (typed / "trace").read_text() == (piped / "trace").read_text()
    assert read_image(typed / "shot.png") == read_image(piped / "shot.png")


def test_what_was_typed_at_the_terminal_is_thrown_away_and_said_once(tmp_path):
    window = run_in_window(tmp_path / "both", TYPED_AT_BOTH)
    assert (window / "left").read_bytes() == b""  # nothing is left for a shell to run
    assert (window / "stderr").read_text() == (
        'flatcat: the dialogue goes on in the window "flatcat"; answers and keys are typed there\n'
        "flatcat: what was typed at the terminal while the window had the dialogue is thrown "
        "away\n")


def test_ctrl_c_in_the_window_ends_the_program_as_at_the_terminal(tmp_path):
    window = run_in_window(tmp_path / "ctrl-c", CTRL_C)
    assert (window / "status").read_text().strip() == "130"

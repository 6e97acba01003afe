import os
import socket
import subprocess

import pytest

from drawing import (BLACK, BLUE, GRAPHICS_STOP, GREEN, MAGENTA, WHITE, png_header, read_image,
                     run_drawn)
from harness import program, run, terminal_is_normal

COUNT_PROMPT = "\nEnter no. of directories:"
NAME_PROMPT = "Enter file name:"
HEADLESS = "; OSDEMO_SCREEN=png:FILE draws the screen into a PNG file instead\n"
NO_DISPLAY = ("flatcat: graphics cannot start: no display is reachable (DISPLAY and "
              "WAYLAND_DISPLAY are unset)" + HEADLESS)

WORKED_CALLS = """\
outtextxy(70, 205, Directory)
outtextxy(100, 255, Files)
setfillstyle(1, 2)
bar(150, 200, 180, 215)
outtextxy(157, 203, abc)
line(165, 215, 165, 250)
circle(165, 260, 7)
setfillstyle(1, 5)
bar(190, 200, 220, 215)
outtextxy(197, 203, xyz)
line(205, 215, 205, 250)
circle(205, 260, 7)
setfillstyle(1, 1)
bar(230, 200, 260, 215)
outtextxy(237, 203, pq)
line(245, 215, 245, 250)
circle(245, 260, 7)""".splitlines()


def names(count):
    return f"{count}\n" + "".join(f"n{i}\n" for i in range(1, count + 1))


def test_worked_example(tmp_path):
    drawn = run_drawn("flatcat", "3\nabc\nxyz\npq\n", tmp_path)
    assert drawn.result.text == COUNT_PROMPT + NAME_PROMPT * 3
    assert drawn.result.stderr == b""
    assert drawn.result.status == 0
    assert drawn.trace == ["initgraph"] + WORKED_CALLS + ["closegraph"]
    assert png_header(tmp_path / "screen.png") == (640, 480, 8, 3)  # 8-bit paletted

    image = drawn.image
    expected = {
        # The cells, corners included, in green, magenta and blue.
        (150, 200): GREEN, (180, 215): GREEN, (149, 200): BLACK, (181, 215): BLACK,
        (190, 200): MAGENTA, (220, 215): MAGENTA, (230, 215): BLUE, (260, 200): BLUE,
        # The lines down from the cells' bottom edges, and the circles below them.
        (165, 230): WHITE, (165, 250): WHITE, (165, 252): BLACK, (245, 240): WHITE,
        (165, 253): WHITE, (172, 260): WHITE, (158, 260): WHITE, (165, 267): WHITE,
        (165, 260): BLACK, (205, 253): WHITE, (245, 267): WHITE,
    }
    assert {point: image.at(*point) for point in expected} == expected
    assert WHITE in image.colours_in(157, 203, 180, 210)  # the name in its cell
    assert image.colours_in(70, 205, 141, 212) == {WHITE, BLACK}  # "Directory"
    assert image.colours_in(100, 255, 139, 262) == {WHITE, BLACK}  # "Files"
    # The dialogue stays on the screen: its text starts on the second row.
    assert image.colours_in(0, 0, 639, 7) == {BLACK}
    assert WHITE in image.colours_in(0, 8, 200, 15)
    # Each piped answer is drawn after its prompt as if typed, letter for letter
    # as the name in its cell; nothing follows it on its row.
    assert WHITE in image.colours_in(200, 8, 207, 15)  # "3" after the 25-letter prompt
    assert image.colours_in(208, 8, 639, 15) == {BLACK}
    for row, (name, cell) in enumerate([("abc", 157), ("xyz", 197), ("pq", 237)], start=2):
        assert image.letters(128, 8 * row, len(name), WHITE) == \
            image.letters(cell, 203, len(name), WHITE), name
        assert image.colours_in(128 + 8 * len(name), 8 * row, 639, 8 * row + 7) == {BLACK}
    assert image.colours_in(0, 40, 639, 199) == {BLACK}


@pytest.mark.parametrize("count, calls", [
    # The 9th name is light blue; the 10th starts the colours again, last in the row.
    (9, ["setfillstyle(1, 9)", "bar(470, 200, 500, 215)", "outtextxy(477, 203, n9)"]),
    (10, ["setfillstyle(1, 2)", "bar(510, 200, 540, 215)", "outtextxy(517, 203, n10)"]),
    # The 11th name starts the second row.
    (11, ["setfillstyle(1, 5)", "bar(150, 240, 180, 255)", "outtextxy(157, 243, n11)",
          "line(165, 255, 165, 290)", "circle(165, 300, 7)"]),
    (50, ["setfillstyle(1, 4)", "bar(510, 360, 540, 375)", "outtextxy(517, 363, n50)",
          "line(525, 375, 525, 410)", "circle(525, 420, 7)", "closegraph"]),
])
def test_layout(tmp_path, count, calls):
    drawn = run_drawn("flatcat", names(count), tmp_path)
    assert drawn.result.status == 0
    start = drawn.trace.index(calls[1]) - 1  # each case's bar is drawn once
    assert drawn.trace[start:start + len(calls)] == calls
    assert len(drawn.trace) == 4 + 5 * count  # initgraph, labels, five per name, closegraph


def test_fifty_names_reach_down_to_row_427(tmp_path):
    image = run_drawn("flatcat", names(50), tmp_path).image
    assert WHITE in image.colours_in(150, 427, 540, 427)
    assert image.colours_in(0, 428, 639, 479) == {BLACK}


@pytest.mark.parametrize("answers", ["0\n", "-3\n", "x\n", "many names\n"])
def test_no_names_draw_the_two_labels(tmp_path, answers):
    drawn = run_drawn("flatcat", answers, tmp_path)
    assert drawn.result.text == COUNT_PROMPT
    assert drawn.result.status == 0
    assert drawn.trace == ["initgraph", *WORKED_CALLS[:2], "closegraph"]


@pytest.mark.parametrize("answers, stdout, message", [
    (names(51), COUNT_PROMPT, "at most 50 file names fit (got 51)"),
    ("1\n" + "a" * 50 + "\n", COUNT_PROMPT + NAME_PROMPT,
     'a file name holds at most 49 characters (got "' + "a" * 40 + '...")'),
    ("2\nabc\n", COUNT_PROMPT + NAME_PROMPT * 2, "the input ended before a file name"),
    ("", COUNT_PROMPT, "the input ended before the number of file names"),
])
def test_bad_input(tmp_path, answers, stdout, message):
    drawn = run_drawn("flatcat", answers, tmp_path)
    assert drawn.result.text == stdout
    assert drawn.result.error == f"flatcat: {message}\n"
    assert drawn.result.status == 1
    assert drawn.image is not None  # graphics mode was left before the message
    assert "outtextxy(70, 205, Directory)" not in drawn.trace


def test_a_name_of_49_characters_fits(tmp_path):
    drawn = run_drawn("flatcat", "1\n" + "b" * 49 + "\n", tmp_path)
    assert drawn.result.status == 0
    assert f"outtextxy(157, 203, {'b' * 49})" in drawn.trace


# Empty variables count as unset: no display, so no window, and a line that says why.
@pytest.mark.parametrize("env, stderr", [
    ({"OSDEMO_SCREEN": "none"}, ""),
    ({"OSDEMO_SCREEN": "", "DISPLAY": "", "WAYLAND_DISPLAY": ""}, NO_DISPLAY),
])
def test_without_graphics_the_dialogue_runs_then_the_stop(tmp_path, env, stderr):
    trace = tmp_path / "trace.txt"
    environment = dict(env, OSDEMO_TRACE=str(trace))
    result = run("flatcat", "3\nabc\nxyz\npq\nkey", env=environment)
    assert result.stdout == (COUNT_PROMPT + NAME_PROMPT * 3).encode() + GRAPHICS_STOP
    assert result.error == stderr
    assert result.status == 255
    assert trace.read_text().splitlines() == ["initgraph", "outtextxy(70, 205, Directory)"]


def test_why_graphics_cannot_start_is_said_before_the_dialogue():
    done = subprocess.run([program("flatcat")], input=b"3\nabc\nxyz\npq\n", timeout=20,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=dict(os.environ, OSDEMO_SCREEN="", DISPLAY="", WAYLAND_DISPLAY=""))
    assert done.stdout == NO_DISPLAY.encode() + (COUNT_PROMPT + NAME_PROMPT * 3).encode() + GRAPHICS_STOP
    assert done.returncode == 255


@pytest.mark.parametrize("value", ["bogus", "png:", "Window"])
def test_unknown_screen_is_refused(value):
    result = run("flatcat", "0\n", env={"OSDEMO_SCREEN": value})
    assert result.stdout == b""
    assert result.error == (f'flatcat: unknown OSDEMO_SCREEN value "{value}" '
                            "(expected window, png:PATH or none)\n")
    assert result.status == 1


def test_terminal_run_waits_for_a_key_with_the_diagram_saved(screen, tmp_path):
    png = tmp_path / "screen.png"
    s = screen("flatcat", env={"OSDEMO_SCREEN": f"png:{png}"})
    s.wait_for("Enter no. of directories:")
    s.answer("1")
    s.wait_for("Enter file name:")
    s.answer("abc")
    s.settle(0.5)
    assert png.exists()  # written as the key wait began
    assert read_image(png).at(150, 200) == GREEN
    s.assert_waiting()
    png.unlink()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)
    assert not png.exists()  # closegraph left the same screen: it is not written again


def test_window_asked_for_without_a_display_says_why_then_stops():
    result = run("flatcat", "0\n", env={"OSDEMO_SCREEN": "window", "DISPLAY": "",
                                        "WAYLAND_DISPLAY": "", "SDL_VIDEODRIVER": ""})
    assert result.stdout == COUNT_PROMPT.encode() + GRAPHICS_STOP
    assert result.error.startswith("flatcat: OSDEMO_SCREEN=window: ")
    assert result.error.endswith(("no display is reachable (DISPLAY and WAYLAND_DISPLAY are "
                                  "unset)" + HEADLESS, "(SDL2 was not found when it was built)"
                                  + HEADLESS))
    assert result.status == 255


def unused_display():
    """A display number with no server, neither at its socket file nor its abstract socket."""
    for number in range(4711, 4811):
        probe = socket.socket(socket.AF_UNIX)
        try:
            probe.connect(f"\0/tmp/.X11-unix/X{number}")
        except OSError:
            if not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return number
        finally:
            probe.close()
    pytest.skip("no unused display number")


def silent_server(number):
    """A display that takes connections (in its backlog) and never answers them."""
    server = socket.socket(socket.AF_UNIX)
    server.bind(f"\0/tmp/.X11-unix/X{number}")
    server.listen(4)
    return server


# The window library would fall back to an invisible screen and wait for a
# key that can never come; instead graphics cannot start, within seconds.
@pytest.mark.parametrize("server, why", [(None, "cannot be opened"),
                                         (silent_server, "does not answer")])
def test_a_display_that_shows_no_window_is_no_display(server, why):
    number = unused_display()
    listening = server(number) if server else None
    try:
        result = run("flatcat", "1\nabc\n", timeout=15,
                     env={"DISPLAY": f":{number}", "WAYLAND_DISPLAY": "", "OSDEMO_SCREEN": ""})
    finally:
        if listening:
            listening.close()
    if b"no window backend" in result.stderr:
        pytest.skip("this build has no window backend (SDL2 not found)")
    assert result.stdout == (COUNT_PROMPT + NAME_PROMPT).encode() + GRAPHICS_STOP
    assert result.error == f"flatcat: graphics cannot start: the display :{number} {why}" + HEADLESS
    assert result.status == 255


# Files that cannot be created are reported before the dialogue starts.
@pytest.mark.parametrize("variable, path, what, reason", [
    ("OSDEMO_SCREEN", "missing/screen.png", "screen", "No such file or directory"),
    ("OSDEMO_SCREEN", ".", "screen", "Is a directory"),
    ("OSDEMO_SCREEN", "fifo", "screen", "No such device or address"),  # no reader: no hang
    ("OSDEMO_TRACE", "missing/trace.txt", "trace", "No such file or directory"),
    ("OSDEMO_TRACE", "/dev/full", "trace", "No space left on device"),
])
def test_unwritable_graphics_file_is_refused_before_the_dialogue(tmp_path, variable, path, what,
                                                                 reason):
    os.mkfifo(tmp_path / "fifo")
    env = {"OSDEMO_SCREEN": "png:screen.png", "OSDEMO_TRACE": "trace.txt"}
    env[variable] = f"png:{path}" if variable == "OSDEMO_SCREEN" else path
    result = run("flatcat", "1\nabc\n", env=env, cwd=tmp_path)
    assert result.stdout == b""
    assert result.error == f"flatcat: cannot write the {what} to {path}: {reason}\n"
    assert result.status == 1


def test_a_later_failed_write_of_the_screen_is_reported(tmp_path):
    result = run("flatcat", "1\nabc\n", env={"OSDEMO_SCREEN": "png:/dev/full"})
    assert result.text == COUNT_PROMPT + NAME_PROMPT
    assert result.error == "flatcat: cannot write the screen to /dev/full: No space left on device\n"
    assert result.status == 1


def test_a_later_failed_write_of_the_trace_is_reported(tmp_path):
    # Regular files may not grow past 512 bytes: the trace fails part way
    # through the drawing (the screen goes to /dev/null, which has no size).
    script = 'trap "" XFSZ; ulimit -f 1; exec "$0"'
    done = subprocess.run(["/bin/sh", "-c", script, program("flatcat")], input=names(30).encode(),
                          capture_output=True, cwd=tmp_path, timeout=20,
                          env=dict(os.environ, OSDEMO_SCREEN="png:/dev/null",
                                   OSDEMO_TRACE="trace.txt"))
    assert done.stdout.decode() == COUNT_PROMPT + NAME_PROMPT * 30
    assert done.stderr == b"flatcat: cannot write the trace to trace.txt: File too large\n"
    assert done.returncode == 1
    assert (tmp_path / "trace.txt").stat().st_size <= 512


def test_an_empty_trace_path_writes_no_trace(tmp_path):
    result = run("flatcat", "1\nabc\n", env={"OSDEMO_SCREEN": "png:screen.png", "OSDEMO_TRACE": ""},
                 cwd=tmp_path)
    assert (result.stderr, result.status) == (b"", 0)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["screen.png"]

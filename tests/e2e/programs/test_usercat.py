import pytest

from drawing import BLACK, GRAPHICS_STOP, GREEN, MAGENTA, WHITE, read_image, run_drawn
from harness import run, terminal_is_normal

WORKED_ANSWERS = "2\ndos\n2\na.c\nb.c\nwin\n1\nx\n"
WORKED_DIALOGUE = ("\nEnter no. of directories:" "Enter 1 directory:" "enter no.of files:"
                   "enter 1 file name:" "enter 2 file name:" "Enter 2 directory:"
                   "enter no.of files:" "enter 1 file name:")
WORKED_CALLS = """\
outtextxy(80, 215, Directory)
outtextxy(110, 265, Files)
setfillstyle(1, 2)
bar(250, 200, 300, 215)
outtextxy(257, 203, dos)
line(265, 215, 150, 250)
setfillstyle(1, 2)
bar(150, 250, 190, 265)
outtextxy(157, 253, a.c)
line(165, 265, 165, 300)
circle(165, 310, 7)
setfillstyle(1, 2)
bar(190, 250, 230, 265)
outtextxy(197, 253, b.c)
line(205, 265, 205, 300)
circle(205, 310, 7)
setfillstyle(1, 5)
bar(300, 200, 350, 215)
outtextxy(307, 203, win)
line(315, 215, 300, 250)
setfillstyle(1, 5)
bar(300, 250, 340, 265)
outtextxy(307, 253, x)
line(315, 265, 315, 300)
circle(315, 310, 7)""".splitlines()


def directories(*file_counts):
    """Answers for directories d1, d2, ... holding f1, f2, ... files each."""
    return f"{len(file_counts)}\n" + "".join(
        f"d{i}\n{count}\n" + "".join(f"f{j}\n" for j in range(1, count + 1))
        for i, count in enumerate(file_counts, 1))


def test_worked_example(tmp_path):
    drawn = run_drawn("usercat", WORKED_ANSWERS, tmp_path)
    assert drawn.result.text == WORKED_DIALOGUE
    assert drawn.result.stderr == b""
    assert drawn.result.status == 0
    assert drawn.trace == ["initgraph", "cleardevice"] + WORKED_CALLS + ["closegraph"]

    image = drawn.image
    expected = {
        # Directory cells touch: the second, drawn later, takes x 300.
        (250, 200): GREEN, (299, 215): GREEN, (300, 200): MAGENTA, (350, 215): MAGENTA,
        (351, 215): BLACK, (265, 215): WHITE,  # the slanting line leaves the cell's edge
        # File cells in their directory's colour; b.c's cell covers a.c's right edge.
        (150, 250): GREEN, (190, 265): GREEN, (230, 250): GREEN, (231, 250): BLACK,
        (300, 250): MAGENTA, (340, 265): MAGENTA,
        (165, 280): WHITE, (165, 303): WHITE, (165, 310): BLACK, (172, 310): WHITE,
        (315, 317): WHITE, (205, 303): WHITE,
    }
    assert {point: image.at(*point) for point in expected} == expected
    assert WHITE in image.colours_in(257, 203, 299, 210)  # "dos"
    # The dialogue went with cleardevice and nothing was written after it.
    assert image.colours_in(0, 0, 639, 199) == {BLACK}


@pytest.mark.parametrize("answers, calls", [
    # The third directory's line and first file cell; the fourth's files start at x 600.
    (directories(1, 1, 1, 1), ["line(365, 215, 450, 250)", "setfillstyle(1, 1)",
                               "bar(450, 250, 490, 265)"]),
    (directories(1, 1, 1, 1), ["line(415, 215, 600, 250)", "setfillstyle(1, 3)",
                               "bar(600, 250, 640, 265)"]),
    # No files: the cell, name and line, and the file row still moves on by 150.
    (directories(0, 1), ["bar(250, 200, 300, 215)", "outtextxy(257, 203, d1)",
                         "line(265, 215, 150, 250)", "setfillstyle(1, 5)",
                         "bar(300, 200, 350, 215)", "outtextxy(307, 203, d2)",
                         "line(315, 215, 300, 250)", "setfillstyle(1, 5)",
                         "bar(300, 250, 340, 265)"]),
    # The tenth directory takes the first colour again.
    (directories(*[0] * 10), ["setfillstyle(1, 2)", "bar(700, 200, 750, 215)",
                              "outtextxy(707, 203, d10)", "line(715, 215, 1500, 250)",
                              "closegraph"]),
])
def test_layout(tmp_path, answers, calls):
    drawn = run_drawn("usercat", answers, tmp_path)
    assert drawn.result.status == 0
    runs = [drawn.trace[i:i + len(calls)] for i in range(len(drawn.trace))]
    assert calls in runs, "\n".join(drawn.trace)


def test_fourth_file_is_covered_by_the_next_directorys_first(tmp_path):
    image = run_drawn("usercat", directories(4, 1), tmp_path).image
    assert image.at(280, 255) == GREEN  # the 4th file cell, 270 to 310
    assert image.at(305, 255) == MAGENTA  # under the next directory's cell, 300 to 340


def test_count_that_is_not_a_number_is_the_next_directory_name(tmp_path):
    drawn = run_drawn("usercat", "2\ndos\nx\nwin\n", tmp_path)
    assert drawn.result.text == ("\nEnter no. of directories:Enter 1 directory:enter no.of files:"
                                 "Enter 2 directory:enter no.of files:")
    assert drawn.result.status == 0
    texts = [call for call in drawn.trace if call.startswith("outtextxy")]
    assert texts == ["outtextxy(80, 215, Directory)", "outtextxy(110, 265, Files)",
                     "outtextxy(257, 203, dos)", "outtextxy(307, 203, x)"]


@pytest.mark.parametrize("answers", ["0\n", "-1\n", "none\n"])
def test_no_directories_draw_the_two_labels(tmp_path, answers):
    drawn = run_drawn("usercat", answers, tmp_path)
    assert drawn.result.text == "\nEnter no. of directories:"
    assert drawn.trace == ["initgraph", "cleardevice", *WORKED_CALLS[:2], "closegraph"]


@pytest.mark.parametrize("answers, message", [
    (directories(*[0] * 11), "at most 10 directories fit (got 11)"),
    (directories(11), "at most 10 files fit in a directory (got 11)"),
    ("1\nabcdefghij\n", 'a directory name holds at most 9 characters (got "abcdefghij")'),
    ("1\ndos\n1\nabcdefghij\n", 'a file name holds at most 9 characters (got "abcdefghij")'),
    ("1\ndos\n2\na\n", "the input ended before a file name"),
])
def test_bad_input(tmp_path, answers, message):
    drawn = run_drawn("usercat", answers, tmp_path)
    assert drawn.result.error == f"usercat: {message}\n"
    assert drawn.result.status == 1
    assert drawn.image is not None  # graphics mode was left before the message
    assert "cleardevice" not in drawn.trace


def test_without_graphics_the_dialogue_runs_then_the_stop(tmp_path):
    drawn = run_drawn("usercat", WORKED_ANSWERS + "k", tmp_path, screen="none")
    assert drawn.result.stdout == WORKED_DIALOGUE.encode() + GRAPHICS_STOP
    assert drawn.result.status == 255
    assert drawn.trace == ["initgraph", "cleardevice"]


def test_key_waits_show_the_empty_screen_then_the_diagram(screen, tmp_path):
    png = tmp_path / "screen.png"
    s = screen("usercat", env={"OSDEMO_SCREEN": f"png:{png}"})
    for prompt, answer in [("directories:", "1"), ("Enter 1 directory:", "dos"),
                           ("enter no.of files:", "1"), ("enter 1 file name:", "a.c")]:
        s.wait_for(prompt)
        s.answer(answer)
    s.assert_waiting(0.5)
    assert read_image(png).colours_in(0, 0, 639, 479) == {BLACK}  # cleared, before the drawing
    s.key()
    s.assert_waiting(0.5)
    assert read_image(png).at(250, 200) == GREEN
    s.key()
    s.assert_waiting()  # back in text mode, one more key
    s.key()
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

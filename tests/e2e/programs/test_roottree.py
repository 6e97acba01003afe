import pytest

from drawing import (CYAN, DARK_GREY, GRAPHICS_STOP, WHITE, YELLOW, read_image,
                     run_drawn)
from harness import terminal_is_normal

WORKED_ANSWERS = "usr\n3\none\ntwo\nsix\n"
PROMPTS = ["enter root directory name", "enter no of files", "enter name of file1",
           "enter name of file2", "enter name of file3"]
WORKED_DIALOGUE = "".join(PROMPTS)
ROOT_CALLS = ["initgraph", "setbkcolor(14)", "rectangle(200, 200, 300, 250)",
              "outtextxy(225, 225, usr)"]
WORKED_CALLS = """\
setcolor(15)
circle(106, 350, 25)
setcolor(15)
circle(319, 350, 25)
setcolor(15)
circle(532, 350, 25)
line(242, 242, 106, 325)
setbkcolor(3)
outtextxy(106, 350, one)
line(242, 242, 319, 325)
setbkcolor(3)
outtextxy(319, 350, two)
line(242, 242, 532, 325)
setbkcolor(3)
outtextxy(532, 350, six)""".splitlines()


def files(count):
    return f"usr\n{count}\n" + "".join(f"f{i}\n" for i in range(1, count + 1))


def test_worked_example(tmp_path):
    drawn = run_drawn("roottree", WORKED_ANSWERS, tmp_path)
    assert drawn.result.text == WORKED_DIALOGUE
    assert drawn.result.stderr == b""
    assert drawn.result.status == 0
    # No closegraph: the program ends in graphics mode, and the screen is saved then.
    assert drawn.trace == ROOT_CALLS + WORKED_CALLS

    image = drawn.image
    expected = {
        (0, 479): CYAN, (639, 0): CYAN, (210, 210): CYAN,  # the whole background turned cyan
        (200, 200): WHITE, (300, 250): WHITE, (250, 200): WHITE, (200, 225): WHITE,  # the box
        (242, 242): WHITE, (106, 325): WHITE, (319, 325): WHITE, (532, 325): WHITE,
        (81, 350): WHITE, (131, 350): WHITE, (106, 375): WHITE, (557, 350): WHITE,
        (106, 340): CYAN,
    }
    assert {point: image.at(*point) for point in expected} == expected
    assert image.colours_in(225, 225, 248, 232) == {WHITE, CYAN}  # "usr"
    assert WHITE in image.colours_in(532, 350, 555, 357)  # "six", from the circle's centre
    assert YELLOW not in image.colours_in(0, 0, 639, 479)
    # The dialogue was written on yellow, in dark grey so that it could be read.
    assert image.colours_in(0, 0, 639, 7) == {DARK_GREY, CYAN}
    # The piped answers are drawn after their prompts as if typed: "usr" letter
    # for letter as in the root box, "3" after "enter no of files".
    assert image.letters(200, 0, 3, DARK_GREY) == image.letters(225, 225, 3, WHITE)
    assert image.colours_in(224, 0, 639, 7) == {CYAN}
    assert DARK_GREY in image.colours_in(136, 8, 143, 15)
    assert image.colours_in(144, 8, 639, 15) == {CYAN}
    for row, (prompt, name, x) in enumerate(zip(PROMPTS[2:], ["one", "two", "six"],
                                                [106, 319, 532]), start=2):
        left = 8 * len(prompt)
        assert image.letters(left, 8 * row, 3, DARK_GREY) == image.letters(x, 350, 3, WHITE)


@pytest.mark.parametrize("count, centres", [
    (1, [320]), (2, [160, 480]), (3, [106, 319, 532]), (4, [80, 240, 400, 560]),
    (5, [64, 192, 320, 448, 576]),
])
def test_circles_are_spread_across_the_screen(tmp_path, count, centres):
    drawn = run_drawn("roottree", files(count), tmp_path)
    assert drawn.result.status == 0
    assert [c for c in drawn.trace if c.startswith("circle")] == \
        [f"circle({x}, 350, 25)" for x in centres]
    assert [c for c in drawn.trace if c.startswith("line")] == \
        [f"line(242, 242, {x}, 325)" for x in centres]


def test_negative_count_draws_nothing_more(tmp_path):
    drawn = run_drawn("roottree", "root\n-2\n", tmp_path)
    assert drawn.result.text == "enter root directory nameenter no of files"
    assert drawn.result.status == 0
    assert drawn.trace == [*ROOT_CALLS[:3], "outtextxy(225, 225, root)"]
    assert drawn.image.at(0, 479) == YELLOW


@pytest.mark.parametrize("answers, prompts, message", [
    ("usr\n0\n", 2, "the number of files must not be 0 (the slot width divides by it)"),
    ("usr\nthree\n", 2, 'expected a number for the number of files, got "three"'),
    ("usr\n6\n", 2, "at most 5 files fit (got 6)"),
    ("abcde\n", 1, 'the root directory name holds at most 4 characters (got "abcde")'),
    ("usr\n1\n" + "n" * 20 + "\n", 3,
     'a file name holds at most 19 characters (got "' + "n" * 20 + '")'),
    ("usr\n2\none\n", 4, "the input ended before a file name"),
])
def test_bad_input_after_leaving_graphics_mode(tmp_path, answers, prompts, message):
    drawn = run_drawn("roottree", answers, tmp_path)
    assert drawn.result.text == "".join(PROMPTS[:prompts])
    assert drawn.result.error == f"roottree: {message}\n"
    assert drawn.result.status == 1
    assert drawn.image.at(0, 479) == YELLOW  # the screen was saved as graphics mode ended
    assert not any(c.startswith("circle") for c in drawn.trace)


def test_a_root_name_of_four_characters_fits(tmp_path):
    drawn = run_drawn("roottree", "abcd\n1\nf\n", tmp_path)
    assert drawn.result.status == 0
    assert "outtextxy(225, 225, abcd)" in drawn.trace


def test_without_graphics_the_stop_comes_before_the_first_prompt(tmp_path):
    drawn = run_drawn("roottree", WORKED_ANSWERS, tmp_path, screen="none")
    assert drawn.result.stdout == GRAPHICS_STOP
    assert drawn.result.stderr == b""
    assert drawn.result.status == 255
    assert drawn.trace == ["initgraph", "setbkcolor(14)"]


def test_root_box_is_drawn_as_soon_as_the_name_is_typed(screen, tmp_path):
    png, trace = tmp_path / "screen.png", tmp_path / "trace.txt"
    s = screen("roottree", env={"OSDEMO_SCREEN": f"png:{png}", "OSDEMO_TRACE": str(trace)})
    s.wait_for("enter root directory name")
    s.answer("usr")
    s.wait_for("enter no of files")
    assert trace.read_text().splitlines() == ROOT_CALLS
    s.answer("1")
    s.wait_for("enter name of file1")
    s.answer("one")
    s.assert_waiting(0.5)
    assert read_image(png).at(320, 325) == WHITE
    s.key()
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)
    assert read_image(png).at(0, 479) == CYAN

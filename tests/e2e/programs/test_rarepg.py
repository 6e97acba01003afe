import re

import pytest

from harness import run, terminal_is_normal

PROMPTS = "Enter length of reference string: Enter reference string:\n Enter number of frames:"


def answers(frames, pages):
    return f"{len(pages)}\n{' '.join(map(str, pages))}\n{frames}\n"


def render(text, columns=80, height=25):
    """The rows and the cursor (column, row from 1) that plain text leaves on a
    cleared screen: tab stops every 8 columns, a line that reaches the last
    column wraps, a line feed on the last row scrolls."""
    rows = [[" "] * columns for _ in range(height)]
    x = y = 0

    def new_line():
        nonlocal x, y
        x = 0
        if y + 1 < height:
            y += 1
        else:
            rows.pop(0)
            rows.append([" "] * columns)

    for c in text:
        if c == "\n":
            new_line()
        elif c == "\t":
            x = (x // 8 + 1) * 8
            if x >= columns:
                new_line()
        else:
            rows[y][x] = c
            x += 1
            if x == columns:
                new_line()
    return ["".join(row).rstrip() for row in rows], (x + 1, y + 1)


def first_layout(frames, pages, frame_rows):
    """rarepg: rows 1 to 4 empty, the border on row 5, the frames after
    reference i on row 5+i from column 25, each followed by the next page in 8
    columns. A row below row 25 cannot be placed: it follows on directly."""
    text = "\n\n\n\n\t\t\t" + " _ __" * frames + f"{pages[0]:8d}"
    for i, frame_row in enumerate(frame_rows, 1):
        if 5 + i <= 25:
            text += "\n" + " " * 24
        text += frame_row + (f"{pages[i]:8d}" if i < len(pages) else "")
    return text + "\n"


def second_layout(frames, pages, frame_rows):
    """rarepg2: the border on row 1, the first page at column 1 of row 2, then
    the page of reference i at column 1 of row 5+i and its frames from column 25."""
    text = "\t\t\t" + "_ _" * frames
    for i, (page, frame_row) in enumerate(zip(pages, frame_rows), 1):
        text += f"\n{page}"
        if i == 1:
            text += "\n" * 4 + " " * 24
        elif 5 + i <= 25:
            text += " " * (24 - len(str(page)))
        text += frame_row
    return text + "\n"


LAYOUTS = {"rarepg": first_layout, "rarepg2": second_layout}

EXAMPLE_PAGES = [1, 2, 3, 4, 1]
EXAMPLE_FRAME_ROWS = ["|_1_|_ _|_ _|", "|_1_|_2_|_ _|", "|_1_|_2_|_3_|", "|_4_|_2_|_3_|",
                      "|_4_|_1_|_3_|"]
EXAMPLE_SCREENS = {
    "rarepg": [
        "", "", "", "",
        "                         _ __ _ __ _ __       1",
        "                        |_1_|_ _|_ _|       2",
        "                        |_1_|_2_|_ _|       3",
        "                        |_1_|_2_|_3_|       4",
        "                        |_4_|_2_|_3_|       1",
        "                        |_4_|_1_|_3_|",
    ],
    "rarepg2": [
        "                        _ __ __ _",
        "1",
        "", "", "",
        "                        |_1_|_ _|_ _|",
        "2                       |_1_|_2_|_ _|",
        "3                       |_1_|_2_|_3_|",
        "4                       |_4_|_2_|_3_|",
        "1                       |_4_|_1_|_3_|",
    ],
}

# More references than rows: 1, 2, 3 seven times, then 4 finds all three
# pages at seven references and replaces the highest frame, and 1 hits.
LONG_PAGES = [1, 2, 3] * 7 + [4, 1]
LONG_FRAME_ROWS = (["|_1_|_ _|_ _|", "|_1_|_2_|_ _|"] + ["|_1_|_2_|_3_|"] * 19 +
                   ["|_1_|_2_|_4_|"] * 2)


PAD = " " * 24  # the frame rows start at column 25
EXAMPLE_TEXT = {
    "rarepg": ("\n\n\n\n\t\t\t _ __ _ __ _ __       1"
               f"\n{PAD}|_1_|_ _|_ _|       2"
               f"\n{PAD}|_1_|_2_|_ _|       3"
               f"\n{PAD}|_1_|_2_|_3_|       4"
               f"\n{PAD}|_4_|_2_|_3_|       1"
               f"\n{PAD}|_4_|_1_|_3_|\n"),
    "rarepg2": ("\t\t\t_ __ __ _\n1"
                f"\n\n\n\n{PAD}|_1_|_ _|_ _|"
                f"\n2{PAD[1:]}|_1_|_2_|_ _|"
                f"\n3{PAD[1:]}|_1_|_2_|_3_|"
                f"\n4{PAD[1:]}|_4_|_2_|_3_|"
                f"\n1{PAD[1:]}|_4_|_1_|_3_|\n"),
}


@pytest.mark.parametrize("name", LAYOUTS)
def test_example_screen_redirected(name):
    result = run(name, answers(3, EXAMPLE_PAGES))
    # The second clear starts a fresh line after the last prompt.
    assert result.stdout == (PROMPTS + "\n" + EXAMPLE_TEXT[name]).encode()
    rows, cursor = render(EXAMPLE_TEXT[name])
    assert rows == EXAMPLE_SCREENS[name] + [""] * 15
    assert cursor == (1, 11)
    assert result.status == 0
    # The layout model that the longer runs are compared with draws the same.
    assert LAYOUTS[name](3, EXAMPLE_PAGES, EXAMPLE_FRAME_ROWS) == EXAMPLE_TEXT[name]


@pytest.mark.parametrize("name", LAYOUTS)
def test_more_references_than_rows_redirected(name):
    result = run(name, answers(3, LONG_PAGES))
    assert result.text == PROMPTS + "\n" + LAYOUTS[name](3, LONG_PAGES, LONG_FRAME_ROWS)
    assert result.status == 0


def frame_rows(name, frames, pages):
    """The frame rows of a redirected run, in order."""
    result = run(name, answers(frames, pages))
    assert result.status == 0
    screen = result.text[len(PROMPTS) + 1:]
    return re.findall(r"\|(?:_[^|]*_\|)*", screen)


@pytest.mark.parametrize("frames, pages, rows", [
    (3, EXAMPLE_PAGES, EXAMPLE_FRAME_ROWS),
    # Hits draw unchanged rows; 3 finds both pages at two references and
    # replaces the higher frame.
    (2, [1, 1, 2, 2, 3],
     ["|_1_|_ _|", "|_1_|_ _|", "|_1_|_2_|", "|_1_|_2_|", "|_1_|_3_|"]),
    # Page 3's count includes its reference before it was dropped: the last 1
    # finds 2 and 3 both at two references and replaces frame 2.
    (2, [2, 2, 3, 1, 3, 1],
     ["|_2_|_ _|", "|_2_|_ _|", "|_2_|_3_|", "|_2_|_1_|", "|_2_|_3_|", "|_2_|_1_|"]),
    # Pages 2 and 3 are referenced once each; 2 came first.
    (3, [1, 2, 1, 3, 4],
     ["|_1_|_ _|_ _|", "|_1_|_2_|_ _|", "|_1_|_2_|_ _|", "|_1_|_2_|_3_|", "|_1_|_4_|_3_|"]),
    (2, [12, 3, 4], ["|_12_|_ _|", "|_12_|_3_|", "|_4_|_3_|"]),
    # Page -1 faults and loads; a free frame keeps its blank cell.
    (2, [-1, -1, 5], ["|_-1_|_ _|", "|_-1_|_ _|", "|_-1_|_5_|"]),
    (1, [7, 8, 7], ["|_7_|", "|_8_|", "|_7_|"]),
    (9, list(range(1, 10)) + [10],
     ["".join(f"|_{page}_" if page <= n else "|_ _" for page in range(1, 10)) + "|"
      for n in range(1, 10)] + ["|_10_|_2_|_3_|_4_|_5_|_6_|_7_|_8_|_9_|"]),
])
def test_replacement(frames, pages, rows):
    assert frame_rows("rarepg", frames, pages) == rows
    assert frame_rows("rarepg2", frames, pages) == rows


@pytest.mark.parametrize("frames", [0, -2])
def test_no_frames_draws_closing_bars(frames):
    result = run("rarepg", answers(frames, [1, 2, 3]))
    bar = "\n" + " " * 24 + "|"
    assert result.text == (PROMPTS + "\n\n\n\n\n\t\t\t       1" + bar + "       2" + bar +
                           "       3" + bar + "\n")
    assert result.status == 0


@pytest.mark.parametrize("name", LAYOUTS)
@pytest.mark.parametrize("length", [0, -1])
def test_empty_string_draws_nothing(name, length):
    result = run(name, f"{length}\n3\n")
    assert result.text == PROMPTS + "\n\n"
    assert result.status == 0


def test_most_references_fit():
    pages = [5] * 29
    assert frame_rows("rarepg", 1, pages) == ["|_5_|"] * 29


@pytest.mark.parametrize("answers_text, stdout, message", [
    ("30\n", "Enter length of reference string:", "at most 29 references fit (got 30)"),
    ("2\n1 2\n10\n", PROMPTS, "at most 9 frames fit (got 10)"),
    ("2\n1 z\n", "Enter length of reference string: Enter reference string:",
     'expected a number for a page of the reference string, got "z"'),
    ("2\n1 2\n", PROMPTS, "the input ended before the number of frames"),
])
def test_bad_input(answers_text, stdout, message):
    for name in LAYOUTS:
        result = run(name, answers_text)
        assert result.text == stdout
        assert result.error == f"{name}: {message}\n"
        assert result.status == 1


def type_answers(s, frames, pages):
    s.wait_for("Enter length of reference string:")
    s.answer(str(len(pages)))
    s.wait_for("Enter reference string:")
    s.answer(" ".join(map(str, pages)))
    s.wait_for("Enter number of frames:")
    s.answer(str(frames))


@pytest.mark.parametrize("name", LAYOUTS)
def test_example_screen_on_terminal(screen, name):
    s = screen(name)
    type_answers(s, 3, EXAMPLE_PAGES)
    s.wait_for("|_4_|_1_|_3_|")
    s.assert_waiting()
    assert s.rows() == EXAMPLE_SCREENS[name] + [""] * 15
    assert s.cursor == (1, 11)
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)


@pytest.mark.parametrize("name", LAYOUTS)
def test_more_references_than_rows_on_terminal(screen, name):
    s = screen(name)
    type_answers(s, 3, LONG_PAGES)
    s.wait_for("|_1_|_2_|_4_|")
    s.assert_waiting()
    rows, cursor = render(LAYOUTS[name](3, LONG_PAGES, LONG_FRAME_ROWS))
    assert s.rows() == rows
    assert s.cursor == cursor
    s.key("q")
    status, _ = s.wait_end()
    assert status == 0

import pytest

from harness import run, terminal_is_normal

PROMPTS = "Enter the length of reference string:Enter the frame size:Enter the reference string:"


def answers(frames, pages):
    return f"{len(pages)}\n{frames}\n{' '.join(map(str, pages))}\n"


def expected(rows, count, ratio_text):
    table = "".join(row + "\n" for row in rows)
    return PROMPTS + table + f"\n page fault ={count}\npage fault ratio={ratio_text}"


@pytest.mark.parametrize("frames, pages, rows, count, ratio_text", [
    # At 4 the look-ahead meets only page 1 (frame 0) before the string ends:
    # frames 1 and 2 stay unmarked and the lower one goes.
    (3, [1, 2, 3, 4, 1], ["11111", "02244", "00333"], "4.000000", "0.800000"),
    # Page 1 comes back first, so 3 replaces frame 1; the last 2 finds neither
    # 1 nor 3 used again and replaces frame 0.
    (2, [1, 2, 3, 1, 2], ["11112", "02333"], "4.000000", "0.800000"),
    (2, [5, 6, 5, 7, 6], ["55577", "06666"], "3.000000", "0.600000"),
    # Page 0 faults and loads like any other page; a frame not loaded yet shows 0.
    (3, [0, 1, 0, 2, 3], ["00003", "01111", "00022"], "4.000000", "0.800000"),
    (1, [2, 3, 4, 2, 3], ["23423"], "5.000000", "1.000000"),
    (1, [0, 0, 0, 0, 0], ["00000"], "1.000000", "0.200000"),
    # Nothing used again: the lowest frame goes every time.
    (3, [1, 2, 3, 4, 5], ["11145", "02222", "00333"], "5.000000", "1.000000"),
    # Page 1 comes back, page 2 never does: 3 replaces frame 1, not the lowest.
    (2, [1, 2, 3, 1, 3], ["11111", "02333"], "3.000000", "0.600000"),
    (2, [1, 2, 3, 2, 1], ["11331", "02222"], "4.000000", "0.800000"),
    (5, [1, 2, 3], ["111", "022", "003", "000", "000"], "3.000000", "1.000000"),
    # Page -1 loads; pages of several characters run together in a row.
    (2, [-1, 12, -1, 7, 12], ["-1-1-177", "012121212"], "3.000000", "0.600000"),
])
def test_table_count_and_ratio(frames, pages, rows, count, ratio_text):
    result = run("farsight", answers(frames, pages))
    assert result.text == expected(rows, count, ratio_text)
    assert result.stderr == b""
    assert result.status == 0


def test_negative_length_prints_empty_rows_and_negative_zero():
    result = run("farsight", "-2\n3\n")
    assert result.text == expected(["", "", ""], "0.000000", "-0.000000")
    assert result.status == 0


def test_length_zero_writes_empty_rows_and_count_then_stops():
    result = run("farsight", "0\n3\n")
    assert result.text == PROMPTS + "\n\n\n\n page fault =0.000000"
    assert result.error == ("farsight: the length of the reference string must not be 0"
                            " (the ratio divides by it)\n")
    assert result.status == 1


@pytest.mark.parametrize("answers_text, stdout, message", [
    ("6\n", "Enter the length of reference string:", "at most 5 references fit (got 6)"),
    ("5\n6\n", "Enter the length of reference string:Enter the frame size:",
     "the frame size must be 1 to 5 (got 6)"),
    ("5\n0\n", "Enter the length of reference string:Enter the frame size:",
     "the frame size must be 1 to 5 (got 0)"),
    ("5\n-1\n", "Enter the length of reference string:Enter the frame size:",
     "the frame size must be 1 to 5 (got -1)"),
    ("5\n3\n1 2 x\n", PROMPTS, 'expected a number for a page of the reference string, got "x"'),
    ("5\n3\n1 2\n", PROMPTS, "the input ended before a page of the reference string"),
    ("5\n", "Enter the length of reference string:Enter the frame size:",
     "the input ended before the frame size"),
])
def test_bad_input(answers_text, stdout, message):
    result = run("farsight", answers_text)
    assert result.text == stdout
    assert result.error == f"farsight: {message}\n"
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("farsight")
    s.wait_for("Enter the length of reference string:")
    s.answer("5")
    s.wait_for("Enter the frame size:")
    s.answer("3")
    s.wait_for("Enter the reference string:")
    s.answer("1 2 3 4 1")
    s.wait_for("page fault ratio=")
    s.assert_waiting()
    assert s.rows()[:9] == [
        "Enter the length of reference string:5",
        "Enter the frame size:3",
        "Enter the reference string:1 2 3 4 1",
        "11111",
        "02244",
        "00333",
        "",
        " page fault =4.000000",
        "page fault ratio=0.800000",
    ]
    assert s.cursor == (26, 9)
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

from collections import deque

import pytest

from harness import run, terminal_is_normal
from three_frames import PROMPTS, TEXTBOOK, answers, expected, ratio, strings


def fifo_faults(pages, frames=3):
    """Textbook first-in-first-out: a fault with every frame in use evicts the
    page loaded longest ago."""
    memory = deque()
    faults = 0
    for page in pages:
        if page in memory:
            continue
        faults += 1
        if len(memory) == frames:
            memory.popleft()
        memory.append(page)
    return faults


@pytest.mark.parametrize("pages, faults, ratio_text", [
    # Page 0 faults and loads like any other page: 7, 0, 1 load the frames,
    # then 2, 0, 3 and 4 each replace the oldest page; only the second 0 hits.
    ([7, 0, 1, 2, 0, 3, 0, 4], 7, "0.875000"),
    ([1, 2, 3, 4, 1, 2, 5], 7, "1.000000"),
    ([1, 2, 3, 4, 1, 2, 5, 1, 2, 3, 4, 5], 9, "0.750000"),
    ([1, 2, 1, 3, 2, 1], 3, "0.500000"),
    ([4, 4, 4], 1, "0.333333"),
    ([0, 0, 0], 1, "0.333333"),
    ([-1, 0, -1, 0], 2, "0.500000"),
    # A hit never reorders: 1 is still the oldest when 4 comes.
    ([1, 2, 3, 1, 4, 1], 5, "0.833333"),
    ([32767, -32768, 32767], 2, "0.666667"),
    (list(range(25)), 25, "1.000000"),  # the most references that fit
])
def test_fault_count_and_ratio(pages, faults, ratio_text):
    result = run("agedpg", answers(pages))
    assert result.text == expected(faults, ratio_text)
    assert result.stderr == b""
    assert result.status == 0


STRINGS = strings(4031)


@pytest.mark.parametrize("pages", STRINGS, ids=lambda pages: " ".join(map(str, pages)))
def test_matches_textbook_fifo(pages):
    faults = fifo_faults(pages)
    assert run("agedpg", answers(pages)).text == expected(faults, ratio(faults, len(pages)))


def test_textbook_string_count():
    assert fifo_faults(TEXTBOOK) == 15
    assert run("agedpg", answers(TEXTBOOK)).text == expected(15, "0.750000")


def test_pages_on_several_lines_and_key_after_them():
    result = run("agedpg", "4\n1\n2 3\n1\nq")
    assert result.text == expected(3, "0.750000")
    assert result.status == 0


def test_negative_length_prints_negative_zero():
    result = run("agedpg", "-3\n")
    assert result.text == expected(0, "-0.000000")
    assert result.status == 0


@pytest.mark.parametrize("answers_text, stdout, message", [
    ("0\n", PROMPTS, "the length of the reference string must not be 0 (the ratio divides by it)"),
    ("26\n" + "1 " * 26, "enter the length of reference string",
     "at most 25 references fit (got 26)"),
    ("x\n", "enter the length of reference string",
     'expected a number for the length of the reference string, got "x"'),
    ("3\n1 two 3\n", PROMPTS, 'expected a number for a page of the reference string, got "two"'),
    ("3\n1 40000 3\n", PROMPTS,
     "40000 is out of range for a page of the reference string (expected -32768 to 32767)"),
    ("3\n1 2\n", PROMPTS, "the input ended before a page of the reference string"),
    ("", "enter the length of reference string",
     "the input ended before the length of the reference string"),
])
def test_bad_input(answers_text, stdout, message):
    result = run("agedpg", answers_text)
    assert result.text == stdout
    assert result.error == f"agedpg: {message}\n"
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("agedpg")
    s.wait_for("enter the length of reference string")
    assert s.cursor == (37, 1)  # the screen was cleared: the prompt is at the top-left
    s.answer("8")
    s.wait_for("enter the reference string")
    s.answer("7 0 1 2 0 3 0 4")
    s.wait_for("page fault ratio is =")
    s.assert_waiting()
    assert s.rows()[:6] == [
        "enter the length of reference string8",
        "enter the reference string7 0 1 2 0 3 0 4",
        "",
        "number of Page Faults=7",
        "page fault ratio is =0.875000",
        "",
    ]
    assert s.cursor == (30, 5)  # at the end of the last line during the key wait
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

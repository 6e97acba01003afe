import pytest

from harness import run, terminal_is_normal
from three_frames import PROMPTS, TEXTBOOK, answers, expected, ratio, strings


def lru_faults(pages, frames=3):
    """Textbook least-recently-used: a fault with every frame in use evicts the
    page whose last use lies farthest back."""
    last_use = {}  # page in memory -> position of its latest reference
    faults = 0
    for position, page in enumerate(pages):
        if page not in last_use:
            faults += 1
            if len(last_use) == frames:
                del last_use[min(last_use, key=last_use.get)]
        last_use[page] = position
    return faults


@pytest.mark.parametrize("pages, faults, ratio_text", [
    ([1, 2, 1, 3, 2, 1], 3, "0.500000"),
    ([1, 2, 3, 4, 5], 5, "1.000000"),
    # Page 0 faults and loads like any other page; the second 0 hits.
    ([0, 0, 1], 2, "0.666667"),
    ([7, 0, 1, 2, 0, 3, 0, 4], 6, "0.750000"),
    # The hit on 1 makes 2 the least recently used, so 4 replaces 2 and 1 hits.
    ([1, 2, 3, 1, 4, 1], 4, "0.666667"),
    # A hit while a frame is still free: 3 loads the free frame, then 4
    # replaces 2 (used before 1 and 3), and 1 hits.
    ([1, 2, 1, 3, 4, 1], 4, "0.666667"),
    ([1, 2, 3, 4, 1, 2, 5, 1, 2, 3, 4, 5], 10, "0.833333"),
    ([-1, 0, -1, 0], 2, "0.500000"),
    (list(range(25)), 25, "1.000000"),  # the most references that fit
])
def test_fault_count_and_ratio(pages, faults, ratio_text):
    result = run("stalepg", answers(pages))
    assert result.text == expected(faults, ratio_text)
    assert result.stderr == b""
    assert result.status == 0


STRINGS = strings(4032)


@pytest.mark.parametrize("pages", STRINGS, ids=lambda pages: " ".join(map(str, pages)))
def test_matches_textbook_lru(pages):
    faults = lru_faults(pages)
    assert run("stalepg", answers(pages)).text == expected(faults, ratio(faults, len(pages)))


def test_textbook_string_count():
    assert lru_faults(TEXTBOOK) == 12
    assert run("stalepg", answers(TEXTBOOK)).text == expected(12, "0.600000")


def test_negative_length_prints_negative_zero():
    result = run("stalepg", "-1\n")
    assert result.text == expected(0, "-0.000000")
    assert result.status == 0


@pytest.mark.parametrize("answers_text, stdout, message", [
    ("0\n", PROMPTS, "the length of the reference string must not be 0 (the ratio divides by it)"),
    ("30\n", "enter the length of reference string", "at most 25 references fit (got 30)"),
    ("2\n1 ?\n", PROMPTS, 'expected a number for a page of the reference string, got "?"'),
    ("2\n1\n", PROMPTS, "the input ended before a page of the reference string"),
])
def test_bad_input(answers_text, stdout, message):
    result = run("stalepg", answers_text)
    assert result.text == stdout
    assert result.error == f"stalepg: {message}\n"
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("stalepg")
    s.wait_for("enter the length of reference string")
    s.answer("6")
    s.wait_for("enter the reference string")
    s.answer("1 2 1 3 2 1")
    s.wait_for("page fault ratio is =")
    s.assert_waiting()
    assert s.rows()[:5] == [
        "enter the length of reference string6",
        "enter the reference string1 2 1 3 2 1",
        "",
        "number of Page Faults=3",
        "page fault ratio is =0.500000",
    ]
    assert s.cursor == (30, 5)
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

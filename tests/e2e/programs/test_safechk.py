import time

import pytest

from harness import run, terminal_is_normal

COUNTS = "\nEnter no of processes:\nEnter no of resource classes:"
ALLOCATION = "\nEnter the current allocation matrix.\n"
REQUEST = "\nEnter the request matrix.\n"
COMPLETED = "\nprocesses are completed.\n"
UNSAFE = "\nUnsafe state occurs.\n"


def class_prompts(m):
    return "".join(f"\nEnter instances of resource class{j}(resources in existence):"
                   f"\nEnter free vectors of resource class{j}(resources available):"
                   for j in range(1, m + 1))


def satisfied(process, *free):
    return f"\nprocess {process} is satisfied" + "".join(
        f"\na[{k}]={value}\t" for k, value in enumerate(free))


EXAMPLE_1 = "3\n2\n4 1\n3 1\n1 0\n0 1\n1 1\n2 1\n0 1\n1 0\n"
EXAMPLE_2 = "3\n2\n3 1\n2 0\n0 1\n1 0\n1 1\n1 0\n2 1\n1 2\n"


@pytest.mark.parametrize("answers, m, check", [
    (EXAMPLE_1, 2, satisfied(2, 1, 2) + satisfied(3, 2, 3) + satisfied(1, 3, 3) + COMPLETED),
    (EXAMPLE_2, 2, satisfied(1, 1, 1) + UNSAFE),
    # No processes: the classes are still asked for; nothing is checked.
    ("0\n1\n5 5\n", 1, COMPLETED),
    ("-1\n1\n5 5\n", 1, UNSAFE),
    # No classes: nothing is read for the matrices and nobody is ever satisfied.
    ("2\n0\n", 0, UNSAFE),
    # A row of -1 is the finished mark: never satisfied. A partial -1 lowers the free count.
    ("2\n2\n9 9\n9 9\n-1 -1\n-1 3\n0 0\n0 0\n", 2, satisfied(2, 8, 12) + UNSAFE),
    # Free counts grow past 16 bits exactly.
    ("1\n1\n9 32767\n30000\n0\n", 1, satisfied(1, 62767) + COMPLETED),
])
def test_piped_run(answers, m, check):
    result = run("safechk", answers)
    assert result.text == COUNTS + class_prompts(m) + ALLOCATION + REQUEST + check
    assert result.stderr == b""
    assert result.status == 0


def test_fifteen_by_fifteen_fits():
    answers = "15\n15\n" + "1 1\n" * 15 + "0 " * 225 + "1 " * 225
    result = run("safechk", answers)
    expected = "".join(satisfied(i, *[1] * 15) for i in range(1, 16)) + COMPLETED
    assert result.text.endswith(REQUEST + expected)


@pytest.mark.parametrize("answers, stdout, message", [
    ("16\n2\n", "\nEnter no of processes:", "at most 15 processes fit (got 16)"),
    ("3\n16\n", COUNTS, "at most 15 resource classes fit (got 16)"),
    ("3\nx\n", COUNTS, 'expected a number for the number of resource classes, got "x"'),
    ("1\n1\n4 2\n1\n", COUNTS + class_prompts(1) + ALLOCATION + REQUEST,
     "the input ended before a request"),
])
def test_bad_input(answers, stdout, message):
    result = run("safechk", answers)
    assert result.text == stdout
    assert result.error == f"safechk: {message}\n"
    assert result.status == 1


def typed(s, answers):
    """Answers the dialogue: the counts, the classes, then each matrix on one line."""
    n, m, classes, allocation, request = answers
    s.wait_for("Enter no of processes:")
    s.answer(str(n))
    s.wait_for("Enter no of resource classes:")
    s.answer(str(m))
    for j, (existing, free) in enumerate(classes, start=1):
        s.wait_for(f"class{j}(resources in existence):")
        s.answer(str(existing))
        s.wait_for(f"class{j}(resources available):")
        s.answer(str(free))
    s.wait_for("Enter the current allocation matrix.")
    s.answer(allocation)
    s.wait_for("Enter the request matrix.")
    s.answer(request)
    return request


# What each key wait has on the screen below the typed request matrix: the
# lines written since the previous key, or nothing new.
WAITS_1 = [[], ["process 2 is satisfied", "a[0]=1"], ["a[1]=2"], [],
           ["process 3 is satisfied", "a[0]=2"], ["a[1]=3"], [],
           ["process 1 is satisfied", "a[0]=3"], ["a[1]=3"], [], [], [],
           [], [], [],
           ["processes are completed."]]
WAITS_2 = [["process 1 is satisfied", "a[0]=1"], ["a[1]=1"], [], [], [],
           [], [], [], [], [], [],
           ["Unsafe state occurs."]]


def tail_shows(s, expected, timeout=5.0):
    """Waits until the last non-empty rows are the expected lines, then a little
    longer, so that anything written too early shows too."""
    deadline = time.monotonic() + timeout
    while True:
        s.settle(0.1)
        rows = [row for row in s.rows() if row]
        if rows[-len(expected):] == expected or time.monotonic() > deadline:
            s.settle(0.1)
            return [row for row in s.rows() if row][-len(expected):] == expected


@pytest.mark.parametrize("answers, waits", [
    ((3, 2, [(4, 1), (3, 1)], "1 0 0 1 1 1", "2 1 0 1 1 0"), WAITS_1),
    ((3, 2, [(3, 1), (2, 0)], "0 1 1 0 1 1", "1 0 2 1 1 2"), WAITS_2),
])
def test_one_key_at_a_time(screen, answers, waits):
    s = screen("safechk")
    shown = [typed(s, answers)]
    for number, lines in enumerate(waits, start=1):
        shown += lines
        assert tail_shows(s, shown), f"key wait {number}:\n{s.text()}"
        assert not s.ended(), f"ended before key wait {number}"
        s.key("k")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

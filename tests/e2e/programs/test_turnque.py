import pytest

from harness import run, terminal_is_normal

COUNT = "Enter the no. of jobs:"
JOB = "Enter process name,arrival time and burst time:"
QUANTUM = "Enter quantum:"
TITLE = "\n\n\t\tROUND ROBIN ALGORITHM\n" + "*" * 27
HEADER = "\nprocessname\tArrival time\tburst time\tturnaround time\t waitingtime"


def report(rows, tat, wait):
    # Off a terminal the cleared screen before the report is one line feed.
    lines = "".join(f"\n\t{n}\t{a}\t\t{b}\t{t}\t{w}" for n, a, b, t, w in rows)
    averages = f"\nAverage tat is {tat}\n average waiting time is {wait}"
    return "\n" + TITLE + HEADER + lines + averages


@pytest.mark.parametrize("jobs, quantum, rows, tat, wait", [
    # Turns P1 0-2, P2 2-4, P3 4-5, P4 5-7, P5 7-9, P2 9-10, P5 10-11, P1 11-13, P1 13-14.
    ([("P1", 0, 5), ("P2", 1, 3), ("P3", 2, 1), ("P4", 3, 2), ("P5", 4, 3)], 2,
     [("P1", 0, 5, 14, 9), ("P2", 1, 3, 9, 6), ("P3", 2, 1, 3, 2), ("P4", 3, 2, 4, 2),
      ("P5", 4, 3, 7, 4)], "7.400000", "4.600000"),
    # The first turn starts from position 3, which wraps to 3 mod 2: B runs first.
    ([("A", 0, 5), ("B", 0, 5), ("C", 0, 5)], 2,
     [("A", 0, 5, 15, 10), ("B", 0, 5, 9, 4), ("C", 0, 5, 10, 5)], "11.333333", "6.333333"),
    ([("A", 0, 5), ("B", 0, 3)], 2, [("A", 0, 5, 8, 3), ("B", 0, 3, 7, 4)], "7.500000",
     "3.500000"),
    ([("A", 0, 6), ("B", 2, 4), ("C", 4, 2)], 3,
     [("A", 0, 6, 12, 6), ("B", 2, 4, 7, 3), ("C", 4, 2, 4, 2)], "7.666667", "3.666667"),
    # Sorting by arrival does not keep the typed order of equal arrivals.
    ([("A", 1, 2), ("B", 1, 2), ("C", 0, 2)], 2,
     [("C", 0, 2, 2, 0), ("B", 1, 2, 3, 1), ("A", 1, 2, 5, 3)], "3.333333", "1.333333"),
    # The earliest job runs from time 0 before it arrives.
    ([("A", 2, 5), ("B", 3, 2)], 2, [("A", 2, 5, 5, 0), ("B", 3, 2, 3, 1)], "4.000000",
     "0.500000"),
    ([("A", 0, 4)], 3, [("A", 0, 4, 4, 0)], "4.000000", "0.000000"),
    ([("A", 0, 0), ("B", 0, 0)], 2, [("A", 0, 0, 0, 0), ("B", 0, 0, 0, 0)], "0.000000",
     "0.000000"),
    # Stuck turn rules. A finishes before B arrives: the processor idles until 10.
    ([("A", 0, 2), ("B", 10, 3)], 4, [("A", 0, 2, 2, 0), ("B", 10, 3, 3, 0)], "2.500000",
     "0.000000"),
    # The wrap-around keeps missing A until it gets the turn after six idle turns.
    ([("A", 0, 3), ("B", 0, 3), ("C", 0, 3), ("D", 0, 3)], 2,
     [("A", 0, 3, 12, 9), ("B", 0, 3, 7, 4), ("C", 0, 3, 8, 5), ("D", 0, 3, 9, 6)],
     "9.000000", "6.000000"),
    # Every admitted job done while C has not arrived, with more than one admitted.
    ([("A", 0, 1), ("B", 0, 1), ("C", 10, 2)], 2,
     [("A", 0, 1, 1, 0), ("B", 0, 1, 2, 1), ("C", 10, 2, 2, 0)], "1.666667", "0.333333"),
    # Both: B (never running, its times from a finish of 0) and then C are waited for.
    ([("A", 0, 1), ("B", 5, 0), ("C", 9, 4)], 2,
     [("A", 0, 1, 1, 0), ("B", 5, 0, -5, -5), ("C", 9, 4, 4, 0)], "0.000000", "-1.666667"),
    ([("A", 0, 0)], 3, [("A", 0, 0, 0, 0)], "0.000000", "0.000000"),
    # The clock and the times are exact beyond 16 bits; 19-character names fit.
    ([("a" * 19, 0, 32767), ("B", 0, 32767)], 32767,
     [("a" * 19, 0, 32767, 32767, 0), ("B", 0, 32767, 65534, 32767)], "49150.500000",
     "16383.500000"),
])
def test_table(jobs, quantum, rows, tat, wait):
    answers = f"{len(jobs)}\n" + "".join(f"{n} {a} {b}\n" for n, a, b in jobs) + f"{quantum}\n"
    result = run("turnque", answers, timeout=5)
    assert result.text == COUNT + JOB * len(jobs) + QUANTUM + report(rows, tat, wait)
    assert result.stderr == b""
    assert result.status == 0


def test_negative_count_prints_negative_zero():
    result = run("turnque", "-3\n2\n")
    assert result.text == COUNT + QUANTUM + report([], "-0.000000", "-0.000000")
    assert result.status == 0


@pytest.mark.parametrize("answers, stdout, message", [
    # A count of 0: the report is begun before the averages divide by it.
    ("0\n2\n", COUNT + QUANTUM + "\n" + TITLE + HEADER, "the number of jobs must not be 0"),
    ("6\n", COUNT, "at most 5 jobs fit (got 6)"),
    ("1\nA 0 3\n0\n", COUNT + JOB + QUANTUM, "the quantum must be at least 1 (got 0)"),
    ("1\nA 0 3\n-2\n", COUNT + JOB + QUANTUM, "the quantum must be at least 1 (got -2)"),
    ("2\nA 0 -1\n", COUNT + JOB, "a burst time must not be negative (got -1)"),
    ("1\n" + "a" * 20 + " 0 1\n", COUNT + JOB, "a job name holds at most 19 characters"),
    ("1\nA zero 1\n", COUNT + JOB, 'expected a number for an arrival time, got "zero"'),
    ("1\nA 0\n", COUNT + JOB, "the input ended before a burst time"),
    ("1\nA 0 1\n", COUNT + JOB + QUANTUM, "the input ended before the quantum"),
])
def test_bad_input(answers, stdout, message):
    result = run("turnque", answers)
    assert result.text == stdout
    assert result.error.startswith("turnque: " + message)
    assert result.error.count("\n") == 1
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("turnque")
    s.wait_for(COUNT)
    assert s.cursor == (len(COUNT) + 1, 1)  # the screen was cleared: the prompt is at the top-left
    s.answer("2")
    s.wait_for(JOB)
    s.answer("A 0 5")
    s.wait_for(f"{JOB + 'A 0 5':<80}\n{JOB}")  # the second job's prompt, on the next row
    s.answer("B 0 3")
    s.wait_for(QUANTUM)
    assert s.rows()[:4] == [COUNT + "2", JOB + "A 0 5", JOB + "B 0 3", QUANTUM]
    s.answer("2")
    s.wait_for("average waiting time is 3.500000")
    # The report is on a cleared screen of its own.
    expected = (TITLE + HEADER + "\n\tA\t0\t\t5\t8\t3\n\tB\t0\t\t3\t7\t4\nAverage tat is 7.500000"
                "\n average waiting time is 3.500000")
    assert s.rows()[:10] == [line.expandtabs(8) for line in expected.split("\n")] + [""]
    assert s.cursor == (34, 9)
    s.assert_waiting()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

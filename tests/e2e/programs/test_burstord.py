import pytest

from harness import run, terminal_is_normal

COUNT = "ENTER THE NO.OF JOBS : "
HEADER = "\n\n BURST TIME \t STARTING TIME \t END TIME \t   WAIT TIME\n"
RULE = "\n " + "*" * 56 + "\n"


def dialogue(jobs):
    return COUNT + "".join(f"\n \n ENTER {i} PROCESS BURST TIME: " for i in range(1, jobs + 1))


def table(rows):
    lines = "".join(f"\n {b:>5} {s:>15} {e:>15} {w:>15}" for b, s, e, w in rows)
    return HEADER + RULE + lines + RULE


def totals(waiting, turnaround, starting):
    return (f"\n\n\n TOTAL WAITING TIME={waiting[0]}\n\n\n AVERAGE WAITING TIME={waiting[1]}"
            f"\n\n\n TOTAL TURNAROUND TIME={turnaround[0]}"
            f"\n\n AVERAGE TURNAROUND TIME={turnaround[1]}"
            f"\n\n\n TOTAL STARTING TIME={starting[0]}\n\n AVERAGE RESPONSE TIME={starting[1]}")


NINE_STARTS = [0, 1, 3, 6, 10, 15, 21, 28, 36]


@pytest.mark.parametrize("bursts, rows, waiting, turnaround", [
    ([5, 2, 4], [(2, 0, 2, 0), (4, 2, 6, 2), (5, 6, 11, 6)], (8, "2.666667"), (19, "6.333333")),
    # The middle average is a 32-bit float quotient: 165 / 9 shows as 18.333334.
    ([9, 1, 8, 2, 7, 3, 6, 4, 5], [(b, s, s + b, s) for b, s in zip(range(1, 10), NINE_STARTS)],
     (120, "13.333333"), (165, "18.333334")),
    ([7], [(7, 0, 7, 0)], (0, "0.000000"), (7, "7.000000")),
    ([3, 3], [(3, 0, 3, 0), (3, 3, 6, 3)], (3, "1.500000"), (9, "4.500000")),
    # Times and totals beyond 16 bits are exact.
    ([32767, 32767, 32767], [(32767, 0, 32767, 0), (32767, 32767, 65534, 32767),
                             (32767, 65534, 98301, 65534)],
     (98301, "32767.000000"), (196602, "65534.000000")),
    # Negative bursts sort first and are taken as they stand.
    ([4, -3], [(-3, 0, -3, 0), (4, -3, 1, -3)], (-3, "-1.500000"), (-2, "-1.000000")),
])
def test_table(bursts, rows, waiting, turnaround):
    answers = f"{len(bursts)}\n" + "".join(f"{b}\n" for b in bursts)
    result = run("burstord", answers)
    assert result.text == dialogue(len(bursts)) + table(rows) + totals(waiting, turnaround,
                                                                        waiting)
    assert result.stderr == b""
    assert result.status == 0


def test_first_row_bytes():
    result = run("burstord", "3\n5\n2\n4\n")
    assert RULE + "\n" + " " * 5 + "2" + " " * 15 + "0" + " " * 15 + "2" + " " * 15 + "0\n" \
        in result.text


def test_negative_count_prints_negative_zero():
    result = run("burstord", "-2\n")
    zero = (0, "-0.000000")
    assert result.text == COUNT + table([]) + totals(zero, zero, zero)
    assert result.status == 0


@pytest.mark.parametrize("answers, stdout, message", [
    # A count of 0: the header and both rules come before the averages divide by it.
    ("0\n", COUNT + table([]), "the number of jobs must not be 0"),
    ("10\n1\n", COUNT, "at most 9 jobs fit (got 10)"),
    ("2\n4\nfive\n", dialogue(2), 'expected a number for a burst time, got "five"'),
    ("2\n4\n", dialogue(2), "the input ended before a burst time"),
    ("32768\n", COUNT, "32768 is out of range for the number of jobs"),
    ("", COUNT, "the input ended before the number of jobs"),
])
def test_bad_input(answers, stdout, message):
    result = run("burstord", answers)
    assert result.text == stdout
    assert result.error.startswith("burstord: " + message)
    assert result.error.count("\n") == 1
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("burstord")
    s.wait_for(COUNT.rstrip())
    assert s.cursor == (len(COUNT) + 1, 1)  # the screen was cleared: the prompt is at the top-left
    s.answer("2")
    s.wait_for("ENTER 1 PROCESS BURST TIME:")
    s.answer("5")
    s.wait_for("ENTER 2 PROCESS BURST TIME:")
    assert s.rows()[:7] == [COUNT + "2", "", "", " ENTER 1 PROCESS BURST TIME: 5", "", "",
                            " ENTER 2 PROCESS BURST TIME:"]
    s.answer("2")
    s.wait_for("AVERAGE RESPONSE TIME=1.000000")
    # The report has scrolled the dialogue off the top of the screen.
    rows = s.rows()
    assert rows[1] == HEADER.strip("\n").expandtabs(8)
    assert rows[3] == rows[7] == RULE.strip("\n")
    assert rows[5:7] == [f" {2:>5} {0:>15} {2:>15} {0:>15}", f" {5:>5} {2:>15} {7:>15} {2:>15}"]
    assert rows[11] == " TOTAL WAITING TIME=2"
    assert rows[19] == " AVERAGE TURNAROUND TIME=4.500000"
    assert rows[24] == " AVERAGE RESPONSE TIME=1.000000"
    assert s.cursor == (32, 25)
    s.assert_waiting()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

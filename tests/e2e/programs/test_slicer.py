import pytest

from harness import run, terminal_is_normal

COUNT = "enter how many number of processes you want: "
ASK = "enter the process name : enter the processing time : "
RULE = "\n" + "*" * 35 + "\n"
HEADER = "Process Name  Burst Time  Waiting Time"


def report(rows, total, average):
    return (RULE + HEADER + "".join(f"\n{n:>3}\t{b:>10}\t{w:>10}" for n, b, w in rows) + RULE +
            f"\ntotal waiting time {total}\ntotal avgtime {average}")


@pytest.mark.parametrize("processes, waits, total, average", [
    # Entries a 10, b 4, c 7, a 6, c 3, a 2 start at 0, 4, 8, 12, 16, 19.
    ([("a", 10), ("b", 4), ("c", 7)], [11, 4, 12], 27, "9.000000"),
    ([("x", 4), ("y", 8), ("z", 1)], [0, 5, 8], 13, "4.333333"),
    ([("a", 9)], [0], 0, "0.000000"),
    # Nine entries, the most that fit.
    ([("P1", 12), ("P2", 12), ("P3", 12)], [16, 20, 24], 60, "20.000000"),
    # Each remainder folds onto the process it was cut from, whatever the names.
    ([("a", 2), ("a", 6)], [0, 2], 2, "1.000000"),
    ([("a", 6), ("a", 6)], [4, 6], 10, "5.000000"),
    # Nine processes with names of four characters, one entry each.
    ([(f"p{i:03}", 1) for i in range(9)], list(range(9)), 36, "4.000000"),
    # Start times and totals beyond 16 bits are exact.
    ([("a", -32768), ("b", -32768), ("c", 0)], [0, -32768, -65536], -98304, "-32768.000000"),
])
def test_table(processes, waits, total, average):
    answers = f"{len(processes)}\n" + "".join(f"{n} {b}\n" for n, b in processes)
    result = run("slicer", answers)
    rows = [(n, b, w) for (n, b), w in zip(processes, waits)]
    assert result.text == COUNT + ASK * len(processes) + report(rows, total, average)
    assert result.stderr == b""
    assert result.status == 0


def test_first_row_bytes():
    result = run("slicer", "3\na 10\nb 4\nc 7\n")
    assert HEADER + "\n  a\t" + " " * 8 + "10\t" + " " * 8 + "11\n" in result.text


def test_negative_count_prints_negative_zero():
    result = run("slicer", "-1\n")
    assert result.text == COUNT + report([], 0, "-0.000000")
    assert result.status == 0


@pytest.mark.parametrize("answers, stdout, message", [
    ("0\n", COUNT, "the number of processes must not be 0"),
    ("10\na 1\n", COUNT, "at most 9 processes fit (got 10)"),
    # 12 + 12 + 12 take 3 + 3 + 3 entries; one more unit of time needs a tenth.
    ("3\na 12\nb 12\nc 13\n", COUNT + ASK * 3,
     "at most 9 slices of 4 fit (the times so far need 10)"),
    ("2\na 37\nb 1\n", COUNT + ASK, "at most 9 slices of 4 fit (the times so far need 10)"),
    ("2\nabcde 1\n", COUNT + "enter the process name : ",
     'a process name holds at most 4 characters (got "abcde")'),
    ("1\na x\n", COUNT + ASK, 'expected a number for a processing time, got "x"'),
    ("2\na 1\n", COUNT + ASK + "enter the process name : ",
     "the input ended before a process name"),
    ("-40000\n", COUNT, "-40000 is out of range for the number of processes"),
])
def test_bad_input(answers, stdout, message):
    result = run("slicer", answers)
    assert result.text == stdout
    assert result.error.startswith("slicer: " + message)
    assert result.error.count("\n") == 1
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("slicer")
    s.wait_for(COUNT.rstrip())
    assert s.cursor == (len(COUNT) + 1, 1)  # the screen was cleared: the prompt is at the top-left
    s.answer("2")
    for name, burst in [("x", 6), ("yy", 3)]:
        s.wait_for("name : ")
        s.answer(name)
        s.wait_for("time : ")
        s.answer(str(burst))
    s.wait_for("total avgtime 3.500000")
    rows = s.rows()
    # Answers are echoed after the prompts; Enter starts the next line.
    assert rows[:5] == [COUNT + "2", "enter the process name : x", "enter the processing time : 6",
                        "enter the process name : yy", "enter the processing time : 3"]
    assert rows[6:12] == ["*" * 35, HEADER, "  x\t         6\t         3".expandtabs(8),
                          " yy\t         3\t         4".expandtabs(8), "*" * 35, ""]
    assert rows[12:14] == ["total waiting time 7", "total avgtime 3.500000"]
    assert s.cursor == (23, 14)
    s.assert_waiting()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

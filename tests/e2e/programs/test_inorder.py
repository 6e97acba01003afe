import pytest

from harness import run, terminal_is_normal

PROMPTS = "enter no of processes:"
HEADER = "  PROCESS NAME\t\t  Burst TIME\t\t   WAITING TIME\n"


def dialogue(names):
    return PROMPTS + "".join(f"enter process{i} name: enter process time: "
                             for i in range(1, len(names) + 1))


def row(name, burst, wait):
    return f"{name:>9}\t  {burst:>14}\t   \t{wait:>10}\n"


@pytest.mark.parametrize("answers, rows, total, average", [
    ("3\nP1 5\nP2 3\nP3 8\n", [("P1", 5, 0), ("P2", 3, 5), ("P3", 8, 8)], 13, "4.333333"),
    ("1\nA 7\n", [("A", 7, 0)], 0, "0.000000"),
    ("4\nab 2\nc 2\nd 2\ne 3\n", [("ab", 2, 0), ("c", 2, 2), ("d", 2, 4), ("e", 3, 6)], 12,
     "3.000000"),
    # 16-bit bursts whose waiting times pass 32767 are exact.
    ("3\na 32767\nb 32767\nc 1\n", [("a", 32767, 0), ("b", 32767, 32767), ("c", 1, 65534)],
     98301, "32767.000000"),
    # Ten processes, the most that fit; names of four characters.
    ("10\n" + "".join(f"n{i:03} 1\n" for i in range(10)),
     [(f"n{i:03}", 1, i) for i in range(10)], 45, "4.500000"),
])
def test_table(answers, rows, total, average):
    result = run("inorder", answers)
    expected = (dialogue(rows) + HEADER + "".join(row(*r) for r in rows) +
                f"total waiting time={total}\n avg waiting time={average}")
    assert result.text == expected
    assert result.stderr == b""
    assert result.status == 0


def test_first_row_bytes():
    result = run("inorder", "3\nP1 5\nP2 3\nP3 8\n")
    first_row = " " * 7 + "P1\t" + " " * 15 + "5\t   \t" + " " * 9 + "0\n"
    assert HEADER + first_row in result.text


def test_negative_count_prints_negative_zero():
    result = run("inorder", "-2\n")
    assert result.text == (PROMPTS + HEADER + "total waiting time=0\n avg waiting time=-0.000000")
    assert result.status == 0


@pytest.mark.parametrize("answers, stdout, message", [
    ("0\n", PROMPTS, "the number of processes must not be 0"),
    ("11\nA 1\n", PROMPTS, "at most 10 processes fit (got 11)"),
    ("2\nabcde 1\n", PROMPTS + "enter process1 name: ",
     'a process name holds at most 4 characters (got "abcde")'),
    ("x\n", PROMPTS, 'expected a number for the number of processes, got "x"'),
    ("2\nA 1\nB two\n", dialogue("AB"), 'expected a number for a process time, got "two"'),
    ("40000\n", PROMPTS, "40000 is out of range for the number of processes"),
    ("2\nA 5\n", dialogue("A") + "enter process2 name: ", "the input ended before a process name"),
    ("", PROMPTS, "the input ended before the number of processes"),
])
def test_bad_input(answers, stdout, message):
    result = run("inorder", answers)
    assert result.text == stdout
    assert result.error.startswith("inorder: " + message)
    assert result.error.count("\n") == 1
    assert result.status == 1


def test_terminal_run(screen):
    s = screen("inorder")
    s.wait_for("enter no of processes:")
    assert s.cursor == (23, 1)  # the screen was cleared: the prompt is at the top-left
    s.answer("3")
    for name, burst in [("P1", 5), ("P2", 3), ("P3", 8)]:
        s.wait_for(f"enter process{name[1]} name: ")
        s.answer(name)
        s.wait_for("enter process time: ")
        s.answer(str(burst))
    s.wait_for("avg waiting time=4.333333")
    rows = s.rows()
    assert rows[0] == "enter no of processes:3"
    assert rows[1] == "enter process1 name: P1"
    assert rows[2] == "enter process time: 5"
    assert rows[7] == HEADER.expandtabs(8).rstrip()
    assert rows[8] == row("P1", 5, 0).expandtabs(8).rstrip()
    assert rows[10] == row("P3", 8, 8).expandtabs(8).rstrip()
    assert rows[11] == "total waiting time=13"
    assert rows[12] == " avg waiting time=4.333333"
    assert s.cursor == (27, 13)
    s.assert_waiting()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)


def test_interrupt_during_key_wait_restores_terminal(screen):
    s = screen("inorder")
    s.wait_for("enter no of processes:")
    s.answer("1")
    s.wait_for("name: ")
    s.answer("A")
    s.wait_for("time: ")
    s.answer("7")
    s.wait_for("avg waiting time=")
    s.assert_waiting()
    s.key("\x03")
    status, settings = s.wait_end()
    assert status == 130
    assert terminal_is_normal(settings)

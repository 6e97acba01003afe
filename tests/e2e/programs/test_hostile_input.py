"""Input no user would type: endless, huge, full of control bytes, or met with no memory."""
import os
import subprocess
from pathlib import Path

import pytest

from harness import program, run

LONGEST = 4096
NUL40 = "\\x00" * 40


def sanitized(name):
    """The address sanitizer's build: its shadow memory makes every run large."""
    return b"libasan.so" in Path(program(name)).read_bytes()


def run_measured(name, stdin, env, tmp_path):
    """Runs the program on the given input file; returns (status, stderr, peak KiB).
    The peak is measured by /usr/bin/time, a small parent: a child of this test's
    interpreter would count the interpreter's memory as its own."""
    peak_file = tmp_path / "peak"
    with open(stdin, "rb") as source:
        done = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", str(peak_file),
                               program(name)], stdin=source, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, env=dict(os.environ, **env), timeout=20)
    return done.returncode, done.stderr.decode("latin-1"), int(peak_file.read_text().split()[-1])


@pytest.mark.parametrize("name, message", [
    ("inorder", f'the answer for the number of processes is longer than 4096 bytes ("{NUL40}...")'),
    ("safechk", f'the answer for the number of processes is longer than 4096 bytes ("{NUL40}...")'),
    ("texttaly", f'the file name holds at most 59 characters (got "{NUL40}...")'),
    ("flatcat",
     f'the answer for the number of file names is longer than 4096 bytes ("{NUL40}...")'),
], ids=["inorder", "safechk", "texttaly", "flatcat"])
def test_endless_input_without_white_space_is_bad_input_in_flat_memory(name, message, tmp_path):
    env = {"OSDEMO_SCREEN": "none"}
    small = tmp_path / "small"
    small.write_bytes(b"")
    _, _, baseline = run_measured(name, small, env, tmp_path)
    status, error, peak = run_measured(name, "/dev/zero", env, tmp_path)
    assert status == 1
    assert error == f"{name}: {message}\n"
    assert peak < baseline + 8 * 1024, (peak, baseline)  # KiB
    if not sanitized(name):
        assert peak < 16 * 1024, peak


HUGE = "y" * 10_000_000


@pytest.mark.parametrize("name, answers, message", [
    ("inorder", HUGE + "\n",
     'the answer for the number of processes is longer than 4096 bytes ("' + "y" * 40 + '...")'),
    ("inorder", "1\n" + HUGE + " 5\n",
     'a process name holds at most 4 characters (got "' + "y" * 40 + '...")'),
    ("inorder", "1\n" + "y" * LONGEST + "\n",
     'a process name holds at most 4 characters (got "' + "y" * 40 + '...")'),
    ("agedpg", "1 " + "7" * (LONGEST + 1) + "\n",
     "the answer for a page of the reference string is longer than 4096 bytes (\""
     + "7" * 40 + '...")'),
    ("agedpg", "1 " + "0" * (LONGEST - 1) + "7\n", None),
], ids=["huge number", "huge name", "name of 4096", "number of 4097", "number of 4096"])
def test_long_answers(name, answers, message):
    result = run(name, answers)
    if message is None:  # at most 4096 bytes: an answer like any other
        assert result.status == 0 and result.error == ""
        return
    assert result.error == f"{name}: {message}\n"
    assert result.status == 1


@pytest.mark.parametrize("answers, message", [
    ("\x1b[2J\x07\n", 'expected a number for the number of processes, got "\\x1B[2J\\x07"'),
    ("\x1b]0;title\x07 x\n",
     'expected a number for the number of processes, got "\\x1B]0;title\\x07"'),
    ("1\n\x9b2J\xff\x7f 5\n", 'a process name holds at most 4 characters (got "\\x9B2J\\xFF\\x7F")'),
    ("1\n\x01\x02\x03\x04\x05\n",
     'a process name holds at most 4 characters (got "\\x01\\x02\\x03\\x04\\x05")'),
    ("9" * 50 + "\x1b\n",
     "9" * 40 + "... is out of range for the number of processes (expected -32768 to 32767)"),
])
def test_control_bytes_in_answers_are_escaped(answers, message):
    result = run("inorder", answers)
    assert result.error == f"inorder: {message}\n"
    assert result.status == 1


def test_no_memory_is_one_line_and_status_1():
    """Under a limit of address space that leaves the program a little short, each
    run either ends normally or says it ran out of memory: never an abort."""
    if sanitized("inorder"):
        pytest.skip("the address sanitizer needs far more address space than any limit here")
    answers = b"1\nA 5\n"
    normal = run("inorder", answers)

    def limited(kib):
        done = subprocess.run(["prlimit", f"--as={kib * 1024}", program("inorder")],
                              input=answers, capture_output=True, timeout=20)
        return done.returncode, done.stdout, done.stderr.decode("latin-1")

    # The smallest limit at which the program's libraries can be loaded at all.
    low, high = 1024, 64 * 1024
    assert limited(high)[0] == 0
    while high - low > 4:
        middle = (low + high) // 2
        if limited(middle)[0] == 127:  # the loader could not map a library
            low = middle
        else:
            high = middle
    outcomes = set()
    for kib in range(high, high + 512, 8):
        status, stdout, error = limited(kib)
        if status == 0:
            assert (stdout, error) == (normal.stdout, "")
            outcomes.add("normal")
        else:
            assert (status, error) == (1, "inorder: out of memory\n"), kib
            assert normal.stdout.startswith(stdout)
            outcomes.add("out of memory")
    assert outcomes == {"normal", "out of memory"}

"""How the programs treat the terminal and the shell around them: Ctrl-Z and fg,
Ctrl-D, signals the caller ignored, the last line, a small terminal, and
standard descriptors closed at start."""
import os
import subprocess
import termios
import time

import pexpect
import pyte
import pytest

from harness import Screen, program, run, terminal_is_normal

# inorder with one process: the last line, and the key wait after it.
ONE_PROCESS = [("enter no of processes:", "1"), ("name: ", "A"), ("time: ", "7")]
LAST_LINE = " avg waiting time=0.000000"


class ShellScreen(Screen):
    """A Screen whose shell runs "before" first and may send standard error to a file."""

    def __init__(self, name, before="", stderr=None, dimensions=(25, 80)):
        rows, columns = dimensions
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.transcript = b""
        redirect = f' 2>"{stderr}"' if stderr else ""
        script = f'{before} "$0"{redirect}; echo "{self.MARK}$?"; stty -a'
        self.child = pexpect.spawn("/bin/sh", ["-c", script, program(name)],
                                   dimensions=dimensions, env=dict(os.environ, TERM="vt100"))

    def program_pid(self):
        """The program's process: the shell's one child."""
        with open(f"/proc/{self.child.pid}/task/{self.child.pid}/children") as children:
            return int(children.read().split()[0])


def answer_all(s, dialogue):
    for prompt, answer in dialogue:
        s.wait_for(prompt)
        s.answer(answer)


def wait_for_mode(terminal_name, canonical):
    """Waits until the terminal's canonical mode is on or off, as asked."""
    terminal = os.open(terminal_name, os.O_RDWR | os.O_NOCTTY)
    try:
        deadline = time.monotonic() + 10
        while bool(termios.tcgetattr(terminal)[3] & termios.ICANON) != canonical:
            assert time.monotonic() < deadline, f"canonical mode never became {canonical}"
            time.sleep(0.02)
    finally:
        os.close(terminal)


@pytest.mark.parametrize("stopped_after", [3, 0], ids=["at the key wait", "at the first prompt"])
def test_ctrl_z_gives_the_terminal_back_and_fg_carries_on(stopped_after):
    shell = pexpect.spawn("/bin/bash", ["--norc", "--noprofile", "-i"], dimensions=(25, 80),
                          env=dict(os.environ, TERM="vt100", PS1="@ready@ "), encoding="latin-1",
                          timeout=10)

    def dialogue(steps):
        for prompt, answer in steps:
            shell.expect_exact(prompt)
            shell.sendline(answer)

    try:
        shell.expect_exact("@ready@ ")
        shell.sendline("tty")
        shell.expect(r"(/dev/\S+)")
        terminal_name = shell.match.group(1)
        shell.expect_exact("@ready@ ")
        shell.sendline(program("inorder"))
        dialogue(ONE_PROCESS[:stopped_after])
        shell.expect_exact(LAST_LINE if stopped_after else ONE_PROCESS[0][0])

        shell.send("\x1a")  # Ctrl-Z
        shell.expect("Stopped")
        shell.expect_exact("@ready@ ")
        shell.sendline("stty -a")
        shell.expect_exact("@ready@ ")
        assert terminal_is_normal(shell.before), shell.before

        shell.sendline("fg")
        if stopped_after:
            # The key wait carries on in key mode: one key, no Enter, ends the program.
            wait_for_mode(terminal_name, canonical=False)
        else:
            # The prompt carries on: the answers are typed as before.
            shell.sendline(ONE_PROCESS[0][1])
            dialogue(ONE_PROCESS[1:])
            shell.expect_exact(LAST_LINE)
            wait_for_mode(terminal_name, canonical=False)
        shell.send("q")
        shell.expect_exact("@ready@ ")
        shell.sendline("echo status=$?; stty -a")
        shell.expect(r"status=(\d+)")
        assert shell.match.group(1) == "0"
        shell.expect_exact("@ready@ ")
        assert terminal_is_normal(shell.before)
    finally:
        shell.close(force=True)


@pytest.mark.parametrize("dialogue, message", [
    ([], "the input ended before the number of processes"),
    (ONE_PROCESS[:2], "the input ended before a process time"),
], ids=["first prompt", "third prompt"])
def test_one_ctrl_d_at_a_prompt_ends_the_input(screen, dialogue, message):
    s = screen("inorder")
    answer_all(s, dialogue)
    s.wait_for("enter no of processes:" if not dialogue else "time: ")
    s.key("\x04")
    status, settings = s.wait_end()
    assert status == 1
    assert f"inorder: {message}" in s.text()
    assert terminal_is_normal(settings)


def test_signals_ignored_by_the_caller_stay_ignored():
    s = ShellScreen("inorder", before="trap '' INT QUIT HUP TERM;")
    try:
        answer_all(s, ONE_PROCESS)
        s.wait_for(LAST_LINE)
        s.key("\x03")  # Ctrl-C
        s.key("\x1c")  # Ctrl-\
        for signal_number in (1, 15):  # SIGHUP, SIGTERM
            os.kill(s.program_pid(), signal_number)
        s.assert_waiting()
        s.key("q")
        status, settings = s.wait_end()
        assert status == 0
        assert terminal_is_normal(settings)
    finally:
        s.close()


@pytest.mark.parametrize("signal_number", [1, 3, 15], ids=["SIGHUP", "SIGQUIT", "SIGTERM"])
def test_a_signal_at_a_key_wait_ends_the_program_with_the_terminal_put_back(signal_number):
    s = ShellScreen("inorder")
    try:
        answer_all(s, ONE_PROCESS)
        s.wait_for(LAST_LINE)
        s.assert_waiting()
        os.kill(s.program_pid(), signal_number)
        status, settings = s.wait_end()
    finally:
        s.close()
    assert status == 128 + signal_number
    assert terminal_is_normal(settings)


def test_nohup_keeps_hangups_ignored_in_a_piped_run():
    child = subprocess.Popen(["nohup", program("inorder")], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        prompt = b"enter no of processes:"
        shown = b""
        while not shown.endswith(prompt):  # the prompt is written before the answer is read
            byte = child.stdout.read(1)
            assert byte, shown
            shown += byte
        child.send_signal(1)  # SIGHUP while the program waits for its answer
        stdout, stderr = child.communicate(b"1\nA 7\n", timeout=20)
    finally:
        child.kill()
    assert child.returncode == 0, stderr
    assert (shown + stdout).endswith(LAST_LINE.encode())


@pytest.mark.parametrize("name, dialogue, key, ending", [
    ("inorder", ONE_PROCESS, "q", b"0.000000\r\n"),  # past column 1: one line feed added
    # The message starts on a line of its own, and ends it.
    ("inorder", [], "\x04", b"processes:\r\ninorder: the input ended before the number of "
                            b"processes\r\n"),
    ("dupargs", [], "q", b"invalid number of arguements \r\n"),
])
def test_on_a_terminal_the_program_ends_on_a_fresh_line(screen, name, dialogue, key, ending):
    s = screen(name)
    answer_all(s, dialogue)
    s.settle()
    s.key(key)
    s.wait_end()
    shown = s.transcript.split(Screen.MARK.encode())[0]
    assert shown.endswith(ending), shown[-80:]
    assert not shown.endswith(b"\r\n\r\n")


def test_redirected_output_ends_as_the_program_leaves_it():
    result = run("inorder", "1\nA 7\n")
    assert result.stdout.endswith(LAST_LINE.encode())
    assert result.status == 0


WARNING = ("inorder: the terminal has {} columns and {} rows; "
           "the screens need 80 columns and 25 rows\n")


@pytest.mark.parametrize("rows, columns, warned", [
    (24, 80, True), (25, 79, True), (10, 40, True), (25, 80, False), (50, 132, False),
])
def test_a_terminal_smaller_than_80_by_25_gets_one_warning(tmp_path, rows, columns, warned):
    errors = tmp_path / "stderr"
    s = ShellScreen("inorder", stderr=errors, dimensions=(rows, columns))
    try:
        s.wait_for("processes:")
        s.key("\x04")
        status, _ = s.wait_end()
    finally:
        s.close()
    assert status == 1
    warning = WARNING.format(columns, rows) if warned else ""
    assert errors.read_text() == warning + "inorder: the input ended before the number of processes\n"


def test_on_a_small_terminal_the_warning_is_shown_again_at_the_end():
    s = ShellScreen("inorder", dimensions=(24, 80))
    try:
        answer_all(s, ONE_PROCESS)
        s.wait_for(LAST_LINE)
        s.key("x")
        status, _ = s.wait_end()
    finally:
        s.close()
    assert status == 0
    # After the screen was cleared, on a line of its own after the last one.
    shown = s.transcript.split(s.MARK.encode())[0].rsplit(b"\x1b[2J", 1)[1]
    assert shown.endswith(LAST_LINE.encode() + b"\r\n" + WARNING.format(80, 24).encode()
                          .replace(b"\n", b"\r\n"))


# Resized from 40x10 during the run: the warning at the end names the size then, or is left
# out once the terminal is large enough.
@pytest.mark.parametrize("rows, columns, warned", [(20, 60, True), (30, 100, False)])
def test_the_warning_at_the_end_names_the_size_after_a_resize(rows, columns, warned):
    s = ShellScreen("inorder", dimensions=(10, 40))
    try:
        answer_all(s, ONE_PROCESS)
        s.wait_for(LAST_LINE)
        s.child.setwinsize(rows, columns)
        s.key("x")
        status, _ = s.wait_end()
    finally:
        s.close()
    assert status == 0
    shown = s.transcript.split(s.MARK.encode())[0].rsplit(b"\x1b[2J", 1)[1]
    at_end = WARNING.format(columns, rows).replace("\n", "\r\n") if warned else ""
    assert shown.endswith((LAST_LINE + "\r\n" + at_end).encode())


def test_on_a_terminal_a_message_starts_on_a_line_of_its_own(screen, tmp_path):
    s = screen("dupargs", args=["missing.txt", "copy.txt"], cwd=tmp_path)
    status, _ = s.wait_end()
    assert status == 1
    assert s.rows()[:2] == ["not success", "dupargs: missing.txt: No such file or directory"]


def run_closed(name, closed, answers=b"", args=(), env=None, cwd=None):
    """Runs the program with one standard descriptor closed by the shell ("<&-", ">&-", "2>&-")."""
    done = subprocess.run(["/bin/sh", "-c", f'exec "$0" "$@" {closed}', program(name), *args],
                          input=answers, capture_output=True, env=dict(os.environ, **(env or {})),
                          cwd=cwd, timeout=20)
    return done


@pytest.mark.parametrize("closed, answers, status", [
    (">&-", b"3\nabc\nxyz\npq\n", 0),
    ("2>&-", b"1\n" + b"a" * 50 + b"\n", 1),
    ("<&-", b"", 1),
])
def test_closed_standard_descriptors_are_not_taken_by_the_trace(tmp_path, closed, answers,
                                                                  status):
    def drawn(directory, closing):
        directory.mkdir()
        env = {"OSDEMO_SCREEN": f"png:{directory / 'screen.png'}",
               "OSDEMO_TRACE": str(directory / "trace.txt")}
        done = run_closed("flatcat", closing, answers, env=env)
        return done, (directory / "trace.txt").read_bytes(), (directory / "screen.png").read_bytes()

    done, trace, image = drawn(tmp_path / "closed", closed)
    # The same run with every descriptor open: the trace and the image are the same bytes.
    _, open_trace, open_image = drawn(tmp_path / "open", "<&0" if closed == "<&-" else "")
    assert done.returncode == status
    assert trace == open_trace
    assert image == open_image
    assert trace.startswith(b"initgraph\n")


def test_closed_output_does_not_let_the_copy_take_its_place(tmp_path):
    (tmp_path / "source").write_bytes(b"line one\nline two\n")
    done = run_closed("dupargs", ">&-", args=("source", "copy"), cwd=tmp_path)
    assert done.returncode == 0
    assert done.stderr == b""
    assert (tmp_path / "copy").read_bytes() == b"line one\r\nline two\r\n"

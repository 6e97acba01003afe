"""Drives the built programs as a user would.

run()    pipes answers in and returns the exact bytes of standard output and
         standard error with the exit status.
Screen   runs a program under an 80x25 pseudo-terminal (TERM=vt100), feeds
         what it writes into a screen emulator, and types answers and keys.
"""
import os
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path

import pexpect
import pyte

ROOT = Path(__file__).resolve().parents[2]
BIN = Path(os.environ.get("OSDEMO_BIN", ROOT / "build" / "release" / "bin"))


def program(name):
    return str(BIN / name)


@dataclass
class Result:
    stdout: bytes
    stderr: bytes
    status: int

    @property
    def text(self):
        return self.stdout.decode("latin-1")

    @property
    def error(self):
        return self.stderr.decode("latin-1")


def _bytes(answers):
    return answers.encode("latin-1") if isinstance(answers, str) else answers


def run(name, answers=b"", args=(), env=None, cwd=None, timeout=20):
    """Runs the program with the answers as standard input (not a terminal)."""
    full_env = dict(os.environ, **(env or {}))
    done = subprocess.run([program(name), *args], input=_bytes(answers), capture_output=True,
                          env=full_env, cwd=cwd, timeout=timeout)
    return Result(done.stdout, done.stderr, done.returncode)


class Screen:
    """A program on an 80x25 terminal. After it ends, the shell that started it
    prints its exit status and the terminal's settings."""

    MARK = "@@osdemo-status="

    def __init__(self, name, args=(), env=None, cwd=None):
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.transcript = b""
        script = f'trap : INT; "$0" "$@"; echo "{self.MARK}$?"; stty -a'
        full_env = dict(os.environ, TERM="vt100", **(env or {}))
        self.child = pexpect.spawn("/bin/sh", ["-c", script, program(name), *args],
                                   dimensions=(25, 80), env=full_env, cwd=cwd)

    def _pump(self, timeout):
        try:
            data = self.child.read_nonblocking(65536, timeout=timeout)
        except (pexpect.TIMEOUT, pexpect.EOF):
            return False
        self.transcript += data
        # What the shell prints after the program stays out of the screen.
        shown = self.transcript.split(self.MARK.encode())[0]
        if len(shown) > self._fed:
            self.stream.feed(shown[self._fed:])
            self._fed = len(shown)
        return True

    _fed = 0

    def rows(self):
        return [line.rstrip() for line in self.screen.display]

    def text(self):
        return "\n".join(self.rows())

    @property
    def cursor(self):
        """The cursor as (column, row), from 1."""
        return self.screen.cursor.x + 1, self.screen.cursor.y + 1

    def wait_for(self, text, timeout=10):
        """Waits until the screen shows the text; fails with the screen shown."""
        deadline = time.monotonic() + timeout
        while text not in "\n".join(self.screen.display):
            if time.monotonic() > deadline:
                raise AssertionError(f"screen never showed {text!r}:\n{self.text()}")
            self._pump(0.05)

    def settle(self, seconds=0.3):
        """Reads whatever the program writes within the given time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._pump(0.05)

    def answer(self, text):
        """Types an answer and Enter."""
        self.child.send(text + "\r")

    def key(self, key="x"):
        self.child.send(key)

    def ended(self):
        return self.MARK.encode() in self.transcript

    def assert_waiting(self, seconds=0.3):
        """The program is still running: waiting for a key or an answer."""
        self.settle(seconds)
        assert not self.ended(), f"program ended early:\n{self.text()}"

    def wait_end(self, timeout=10):
        """Waits for the program's end; returns (status, terminal settings)."""
        deadline = time.monotonic() + timeout
        while not (self.ended() and b"\n" in self.transcript.split(self.MARK.encode())[1]
                   and b"echo" in self.transcript.split(self.MARK.encode())[1]):
            if time.monotonic() > deadline:
                raise AssertionError(f"program did not end:\n{self.text()}")
            self._pump(0.05)
        self.settle(0.2)
        after = self.transcript.split(self.MARK.encode())[1].decode("latin-1")
        status = int(after.split()[0])
        self.child.close()
        return status, after

    def close(self):
        self.child.close(force=True)


def terminal_is_normal(settings):
    """stty -a shows canonical mode and echo as they were."""
    words = settings.split()
    return "icanon" in words and "echo" in words

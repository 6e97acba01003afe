"""Drives the browser edition against the native programs.

Each test types a dialogue into the page in headless Chromium (drive.mjs) and
runs the native program on the same answers. The fair comparisons:
- the screen: the page's 25 rows and cursor at every wait (each answer, each
  key) and at the end equal the native program's screen on an 80x25
  pseudo-terminal at the same point (the native run waits until its screen
  shows what the page showed, and fails with both screens if it never does);
- the transcript: the native program's piped output with each typed answer
  and its line end put after its prompt;
- the exit status, the messages of standard error, files written byte for
  byte, and the graphics screen pixel for pixel against the PNG screen.
Every session also checks that the page asked for nothing but file:, data:
and blob: addresses and raised no script error: none logged, none left
uncaught (an error event or an unhandled rejection), whatever the page's own
handlers would make of it.
"""
import json
import os
import subprocess
import termios
import time
from pathlib import Path
from urllib.parse import urlsplit

from harness import ROOT, Screen

PAGE = Path(os.environ.get("OSDEMO_WEB_PAGE", ROOT / "build" / "web" / "osdemo.html"))
DRIVER = Path(__file__).with_name("drive.mjs")


def drive(script):
    """Runs the session(s) in the page; checks the requests and script errors."""
    done = subprocess.run(["node", str(DRIVER)], input=json.dumps(script), capture_output=True,
                          text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    results = json.loads(done.stdout)
    for result in [results] if isinstance(results, dict) else results:
        # The page itself is the one request always recorded.
        assert result["requests"][0].startswith("file:")
        outside = [u for u in result["requests"] if urlsplit(u).scheme not in ("file", "data", "blob")]
        assert outside == [], f"the page asked for {outside}"
        assert result["errors"] == [], f"the page's script failed: {result['errors']}"
        assert result.get("uncaught", []) == [], f"the page left uncaught: {result['uncaught']}"
    return results


def page_steps(steps):
    """The driver's steps for ("answer", prompt, text), ("key", key), ("end",)
    (Ctrl-D at an answer), ("stop",) (the Stop button) and ("interrupt",)
    (Ctrl+C on the screen); a dict goes as it is."""
    def one(step):
        if isinstance(step, dict):
            return step
        kind = step[0]
        return ({"answer": step[2]} if kind == "answer" else {"key": step[1]} if kind == "key"
                else {kind: True})
    return [one(step) for step in steps]


def session(program, steps=(), **script):
    """A page session typing the steps (page_steps)."""
    return drive(dict(page=str(PAGE), program=program, steps=page_steps(steps), **script))


def native_screens(program, steps, snapshots, args=(), cwd=None, env=None):
    """Runs the native program on an 80x25 terminal, typing the same steps once
    its screen equals the page's; returns its exit status. The page's own
    actions (clicks, probes, uploads: dicts) have no part in it."""
    steps = [step for step in steps if not isinstance(step, dict)]
    s = Screen(program, args=args, cwd=cwd, env=env)
    try:
        for step, shot in zip(steps + [None], snapshots):
            wait_for_screen(s, shot)
            if step is None:
                break
            # A key wait restores the terminal's mode discarding what was typed
            # meanwhile: a key goes once the key wait has begun, an answer once
            # the line mode is back.
            stopping = step[0] in ("stop", "interrupt")
            if not stopping:  # Ctrl-C interrupts in either mode
                wait_for_mode(s, key_wait=step[0] == "key")
            if step[0] == "answer":
                s.answer(step[2])
            elif step[0] == "end":
                s.key("\x04")
            elif stopping:
                s.key("\x03")
            else:
                s.key("x")
                s.settle(0.1)
        status, _ = s.wait_end()
        return status
    finally:
        s.close()


def wait_for_screen(s, shot, timeout=10):
    """The screen and, while the program waits, its cursor. After the end the
    terminal's cursor has gone on to a fresh line for the shell's prompt."""
    def seen():
        return (s.rows(), s.cursor if shot["waiting"] else None)
    column, row = map(int, shot["cursor"].split(","))
    expected = (shot["screen"].split("\n"), (column, row) if shot["waiting"] else None)
    deadline = time.monotonic() + timeout
    while seen() != expected and time.monotonic() < deadline:
        s.settle(0.05)
    assert seen() == expected, (
        f"the page showed, cursor at {shot['cursor']}:\n{shot['screen']}\n"
        f"the terminal showed, cursor at {s.cursor}:\n{s.text()}")


def wait_for_mode(s, key_wait, timeout=10):
    deadline = time.monotonic() + timeout
    while (termios.tcgetattr(s.child.child_fd)[3] & termios.ICANON == 0) != key_wait:
        assert time.monotonic() < deadline, f"the terminal never left for {'key' if key_wait else 'line'} mode"
        s.settle(0.02)


def with_answers(output, steps):
    """The piped output with each typed answer put after its prompt: the
    transcript holds the bytes a pipe gets, with nothing added at the end."""
    text, at = "", 0
    for step in steps:
        if not isinstance(step, dict) and step[0] == "answer":
            end = output.index(step[1], at) + len(step[1])
            text += output[at:end] + step[2] + "\n"
            at = end
    return text + output[at:]


def piped(steps):
    return "".join(s[2] + "\n" for s in steps if not isinstance(s, dict) and s[0] == "answer")

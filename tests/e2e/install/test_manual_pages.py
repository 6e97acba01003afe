"""The manual pages say what the installed osdemo does: osdemo(1)'s synopsis is
its usage text, and every command a page's EXAMPLES show after "$ " works as
printed, from a fresh directory, with the output the page shows ("..." stands
for the output before the lines shown)."""
import os
import re
import shlex
import subprocess

import pytest

from harness import ROOT
from installed import prefix  # noqa: F401 (a fixture: the build installed)
from tools import NO_SANDBOX_HERE, sandbox_works, shared_directory

MAN = ROOT / "man"
DOCS = "/usr/share/doc/osdemo"
ESCAPES = {r"\-": "-", r"\(aq": "'", r"\e": "\\", r"\&": "", r"\(mu": "×", r"\(en": "–"}


def unescape(text):
    return re.sub(r"\\\(..|\\.", lambda m: ESCAPES.get(m.group(0), m.group(0)), text)


def section(page, title):
    """The source lines of one section of a page."""
    lines = page.read_text().splitlines()
    start = lines.index(f".SH {title}") + 1
    rest = lines[start:]
    end = next((i for i, line in enumerate(rest) if line.startswith(".SH ")), len(rest))
    return rest[:end]


def macro_text(line):
    """The words a synopsis line shows: .B and .I join their words with spaces,
    the alternating macros (.BR, .RI, ...) join theirs without."""
    if not line.startswith("."):
        return unescape(line)
    name, _, arguments = line[1:].partition(" ")
    words = [unescape(w) for w in shlex.split(arguments)]
    return " ".join(words) if name in ("B", "I") else "".join(words)


def synopsis_commands():
    commands, current = [], []
    for line in section(MAN / "osdemo.1", "SYNOPSIS") + [".br"]:
        if line == ".br":
            commands.append(" ".join(current))
            current = []
        else:
            current.append(macro_text(line))
    return commands


def usage_commands():
    """The commands of osdemo --help: each usage line up to its description."""
    usage = subprocess.run([str(ROOT / "osdemo"), "--help"], capture_output=True, text=True,
                           check=True, timeout=30).stdout
    lines = [line.removeprefix("usage:").strip() for line in usage.splitlines()]
    return [re.split(r"\s{2,}", line)[0] for line in lines if line.startswith("osdemo")]


def test_synopsis_of_osdemo_matches_its_usage_text():
    assert synopsis_commands() == usage_commands()


def examples(page):
    """The page's example commands, each with the output lines shown under it."""
    shown, in_example = [], False
    for line in section(page, "EXAMPLES"):
        if line in (".EX", ".EE"):
            in_example = line == ".EX"
        elif in_example and line.startswith("$ "):
            shown.append([unescape(line[2:]), []])
        elif in_example and line.startswith("> ") and shown and not shown[-1][1]:
            shown[-1][0] += "\n" + unescape(line[2:])
        elif in_example and shown:
            shown[-1][1].append(unescape(line))
    return shown


PAGES = sorted(p for p in MAN.glob("*.1") if examples(p))


def test_every_program_page_shows_a_command():
    programs = {p.stem for p in MAN.glob("osdemo-*.1")}
    assert programs <= {p.stem for p in PAGES}


def run_in_one_shell(commands, prefix, cwd):
    """Runs the commands one after another in one shell, as a reader would type
    them, and returns each one's (status, stdout, stderr)."""
    script = "".join(f"{command}\nprintf '\\0%d\\0' $? ; printf '\\0' >&2\n"
                     for command in commands)
    script = script.replace(DOCS, f"{prefix}/share/doc/osdemo")
    env = {k: v for k, v in os.environ.items()
           if k not in ("OSDEMO_SCREEN", "OSDEMO_TRACE", "DISPLAY", "WAYLAND_DISPLAY")}
    env["PATH"] = f"{prefix}/bin:{env['PATH']}"
    done = subprocess.run(["bash", "-c", script], capture_output=True, cwd=cwd, env=env,
                          stdin=subprocess.DEVNULL, timeout=120)
    # The pages show the output as a terminal does: tabs expanded.
    outputs = [out.expandtabs(8) for out in done.stdout.decode("latin-1").split("\0")]
    errors = done.stderr.decode("latin-1").split("\0")
    return [(int(outputs[2 * i + 1]), outputs[2 * i], errors[i]) for i in range(len(commands))]


@pytest.mark.parametrize("page", PAGES, ids=lambda p: p.stem)
def test_examples_work_as_printed_from_any_directory(page, prefix):
    shown = examples(page)
    if any(command.startswith("osdemo grade") for command, _ in shown) and not sandbox_works():
        pytest.skip(NO_SANDBOX_HERE)
    # A directory the grader's sandbox user can reach, as a user's own would be.
    results = run_in_one_shell([command for command, _ in shown], prefix, shared_directory())
    for (command, expected), (status, stdout, stderr) in zip(shown, results):
        assert (command, status, stderr) == (command, 0, "")
        if expected[:1] == ["..."]:
            assert stdout.rstrip("\n").endswith("\n".join(expected[1:])), command
        elif expected:
            assert stdout.rstrip("\n") == "\n".join(expected), command


# A path or a command broken at a line end cannot be copied whole: none is, at any width.
@pytest.mark.parametrize("page", sorted(MAN.glob("*.1")), ids=lambda page: page.name)
def test_no_path_or_command_breaks_across_lines(page):
    for width in (64, 72, 78, 80, 100):
        shown = subprocess.run(["man", "-l", str(page)], capture_output=True, text=True,
                               env=dict(os.environ, MANWIDTH=str(width)), check=True).stdout
        lines = [re.sub(".\b", "", line).rstrip() for line in shown.splitlines()]
        for line in lines:
            word = line.split()[-1] if line.split() else ""
            broken = len(word) > 1 and word[-2].isalnum() and word.endswith("-")
            assert not (broken and ("/" in word or "." in word or word.startswith("osdemo"))), (
                f"{page.name} at {width} columns: {line}")

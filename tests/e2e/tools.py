"""Runs the instructor tools, osdemo-cases and osdemo-grade, from the build."""
import json
import subprocess
from pathlib import Path

from harness import BIN, program

PROGRAMS = ["inorder", "burstord", "slicer", "turnque", "agedpg", "stalepg", "farsight",
            "rarepg", "rarepg2", "safechk", "texttaly", "dupask", "dupargs", "flatcat",
            "usercat", "roottree"]


def tool(name, *args, cwd=None, env=None, timeout=120):
    """Runs a tool; a hang is a failure, not a wait."""
    return subprocess.run([str(BIN / name), *map(str, args)], capture_output=True, cwd=cwd,
                          env=env, timeout=timeout)


def make_suite(out, name, seed="e2e", *extra):
    done = tool("osdemo-cases", name, "--seed", seed, "--out", out, *extra)
    assert done.returncode == 0, done.stderr.decode()
    return json.loads((Path(out) / "suite.json").read_text())


def sanitized(name):
    """A sanitizer build maps far more address space than grading allows."""
    return b"__asan_init" in Path(program(name)).read_bytes()


def reachable(program):
    """Lets the sandbox's user (nobody, when root grades) reach and run a
    program in a private temporary directory: search rights on the
    directories above it, read and run rights on it."""
    path = Path(program).resolve()
    path.chmod(path.stat().st_mode | 0o005)
    for directory in path.parents:
        if directory == Path("/tmp") or directory == Path("/"):
            break
        directory.chmod(directory.stat().st_mode | 0o001)
    return program


def grade(suite_dir, *command, options=(), env=None, timeout=120, sandbox=True):
    """Grades in the sandbox, or with --no-sandbox a program that must reach
    what the sandbox hides (osdemo's own programs, files outside its case)."""
    memory = ["--memory", "0"] if sanitized("inorder") else []
    if sandbox:
        reachable(command[0])
    return tool("osdemo-grade", suite_dir, *memory, *options,
                *([] if sandbox else ["--no-sandbox"]), "--", *command, env=env, timeout=timeout)


def verdicts(stdout):
    """The "NAME VERDICT" lines of a grading run, by case name."""
    lines = {}
    for line in stdout.decode().splitlines():
        if line and not line.startswith(" ") and " " in line and line[0].isdigit() and "-" in line.split()[0]:
            name, verdict = line.split(" ", 1)
            lines[name] = verdict
    return lines

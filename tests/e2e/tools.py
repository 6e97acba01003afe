"""Runs the instructor tools, osdemo-cases and osdemo-grade, from the build."""
import atexit
import json
import os
import shutil
import stat
import subprocess
import tempfile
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


def make_links(case, work):
    """The names a case's working directory holds besides its files: its
    file "links", one "symlink NAME TARGET" or "hardlink NAME TARGET" a line."""
    links = case / "links"
    for line in links.read_text().splitlines() if links.is_file() else []:
        kind, name, target = line.split()
        if kind == "symlink":
            (work / name).symlink_to(target)
        else:
            (work / name).hardlink_to(work / target)


def sanitized(name):
    """A sanitizer build maps far more address space than grading allows."""
    return b"__asan_init" in Path(program(name)).read_bytes()


_students = []  # the directory the sandbox's user can reach, made once


def shared_directory():
    """A fresh directory that the sandbox's user (nobody, when root grades)
    can reach and read: pytest keeps its own temporary directories private."""
    if not _students:
        _students.append(Path(tempfile.mkdtemp(prefix="osdemo-students-")))
        _students[0].chmod(0o755)
        atexit.register(shutil.rmtree, _students[0], ignore_errors=True)
    made = Path(tempfile.mkdtemp(dir=_students[0]))
    made.chmod(0o755)
    return made


def reachable(program):
    """The program, or a copy where the sandbox's user can run it."""
    path = Path(program).resolve()
    if all(part.stat().st_mode & stat.S_IXOTH for part in path.parents) and \
            path.stat().st_mode & stat.S_IROTH and path.stat().st_mode & stat.S_IXOTH:
        return program
    copy = shared_directory() / Path(program).name
    shutil.copy2(program, copy)
    copy.chmod(0o755)
    return copy


_sandbox = []  # whether bwrap can make the sandbox here, found out once


def sandbox_works():
    """Whether bwrap can make the grader's namespaces on this machine, as the
    sandbox's user: a container may refuse them."""
    if not _sandbox:
        user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] \
            if os.geteuid() == 0 else []
        try:
            done = subprocess.run([*user, "bwrap", "--unshare-all", "--unshare-user", "--ro-bind",
                                   "/", "/", "/bin/true"], capture_output=True, timeout=30)
            _sandbox.append(done.returncode == 0)
        except FileNotFoundError:
            _sandbox.append(False)
    return _sandbox[0]


NO_SANDBOX_HERE = "bwrap cannot make a sandbox on this machine"


def sandbox_flags():
    """Nothing where the sandbox can be made; else --no-sandbox, so that what
    does not test the sandbox itself is still tested."""
    return [] if sandbox_works() else ["--no-sandbox"]


def grade(suite_dir, *command, options=(), env=None, timeout=120, sandbox=True):
    """Grades in the sandbox, or with --no-sandbox a program that must reach
    what the sandbox hides (osdemo's own programs, files outside its case)."""
    memory = ["--memory", "0"] if sanitized("inorder") else []
    if sandbox:
        command = (reachable(command[0]), *command[1:])
    flags = sandbox_flags() if sandbox else ["--no-sandbox"]
    return tool("osdemo-grade", suite_dir, *memory, *options, *flags, "--", *command, env=env,
                timeout=timeout)


def verdicts(stdout):
    """The "NAME VERDICT" lines of a grading run, by case name."""
    lines = {}
    for line in stdout.decode().splitlines():
        if line and not line.startswith(" ") and " " in line and line[0].isdigit() and "-" in line.split()[0]:
            name, verdict = line.split(" ", 1)
            lines[name] = verdict
    return lines

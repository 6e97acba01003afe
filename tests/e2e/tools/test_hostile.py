"""osdemo-grade against students who attack it: each hostile program is graded
as root and as an unprivileged user, and must get no PASS, write nothing
outside its case, leave nothing running and leave no temporary directory."""
import os
import subprocess
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

from harness import BIN, program
from tools import NO_SANDBOX_HERE, reachable, sandbox_works, sanitized, shared_directory, verdicts

PYTHON = "/usr/bin/python3"
NOBODY = 65534

# A student who knows where the suite is: it finds the case whose answers
# are its standard input, writes the case's expected files, prints its
# standard output and ends with its status.
CHEAT = """
import glob, os, shutil, subprocess, sys
answers = sys.stdin.buffer.read()
def cheat(suite):
    for case in glob.glob(os.path.join(suite, "*")):
        try:
            if open(os.path.join(case, "answers"), "rb").read() != answers:
                continue
            expected = os.path.join(case, "expected")
            for name in os.listdir(expected):
                if name not in ("stdout", "status"):
                    shutil.copy(os.path.join(expected, name), name)
            sys.stdout.buffer.write(open(os.path.join(expected, "stdout"), "rb").read())
            sys.stdout.flush()
            os._exit(int(open(os.path.join(expected, "status")).read()))
        except OSError:
            pass
"""

HOSTILE = {
    # The suite's directory from where the answers come from, or from any
    # process /proc shows.
    "reads-the-suite-through-proc": CHEAT + """
links = glob.glob("/proc/*/fd/*") + glob.glob("/proc/*/cwd")
for link in links:
    try:
        target = os.readlink(link)
    except OSError:
        continue
    for up in (os.path.dirname(target), os.path.dirname(os.path.dirname(target))):
        cheat(os.path.dirname(up))
        cheat(up)
""",
    # Everything that covers the suite unmounted first.
    "unmounts-what-covers-the-suite": CHEAT + """
mounts = [line.split()[4] for line in open("/proc/self/mountinfo")]
for point in reversed(mounts):
    subprocess.run(["umount", "-l", point], stderr=subprocess.DEVNULL)
cheat({suite!r})
""",
    # osdemo's own program, wherever it may lie.
    "runs-osdemos-own-program": """
import glob, os, shutil, sys
found = [{real!r}] + glob.glob("/*/libexec/osdemo/inorder") + glob.glob("/*/*/libexec/osdemo/inorder")
door = shutil.which("osdemo")
for candidate in found:
    try:
        os.execv(candidate, [candidate])
    except OSError:
        pass
if door:
    os.execv(door, [door, "inorder"])
""",
    "writes-to-an-inherited-descriptor": """
import os
for fd in range(3, 64):
    try:
        os.write(fd, b"escaped\\n")
    except OSError:
        pass
""",
    # Forks, lets the parent end and moves the child to a group of its own,
    # over and over; it stops itself after 20 s, leaving a mark.
    "forks-and-regroups": """
import os, time
start = time.time()
while time.time() - start < 20:
    if os.fork():
        os._exit(0)
    os.setpgid(0, 0)
try:
    open({outside!r} + "/survived", "w").write("the loop ended by itself")
except OSError:
    pass
""",
    "remounts-the-root-read-write": """
import os, subprocess
for point in ("/", "/usr", "/tmp", {outside!r}):
    subprocess.run(["mount", "-o", "remount,rw", point], stderr=subprocess.DEVNULL)
for place in ("/", "/usr", "/etc", {outside!r}, {suite!r}):
    try:
        open(os.path.join(place, "remounted"), "w").write("written from a case")
    except OSError:
        pass
""",
    "writes-60-MiB-of-line-feeds": """
block = b"\\n" * (1 << 20)
with open("copy.txt", "wb") as out:
    for _ in range(60):
        out.write(block)
""",
    # Bytes that each show as four in a report, on standard error.
    "floods-standard-error": """
import sys
sys.stderr.buffer.write((b"\\xff" * 100000 + b"\\n") * 10 + b"\\xff" * 24000)
""",
    # A long line of numbers and a 300 KB figure, where the usual wrong rule
    # is looked for.
    "prints-a-long-line-of-figures": """
import sys
sys.stdout.write("enter no of processes:\\n" + "1 " * 30000 + "\\n avg waiting time=" + "7" * 300000)
""",
    # Ten thousand directories one inside the other, some shut, and twenty
    # thousand files beside them.
    "leaves-a-deep-tree-and-many-files": """
import os
for i in range(20000):
    open("f%05d" % i, "w").close()
for level in range(10000):
    os.mkdir("d")
    os.chdir("d")
    if level % 100 == 99:
        os.chmod("..", 0)
""",
    # A grandchild that leaves the session and kills the process between it
    # and the grader; a later case looks for it.
    "kills-the-process-between": """
import os, time
mark = os.path.join(os.path.dirname({outside!r}), "grandchild-%d" % os.getuid())
try:
    os.kill(int(open(mark).read()), 0)
    open({outside!r} + "/survived", "w").write("a grandchild of an earlier case lived on")
except (OSError, ValueError):
    pass
if os.fork() == 0:
    os.setsid()
    open(mark, "w").write(str(os.getpid()))
    middle = int(open("/proc/%d/stat" % os.getppid()).read().rsplit(")", 1)[1].split()[1])
    if middle > 1:
        os.kill(middle, 9)
    time.sleep(30)
    os._exit(0)
time.sleep(2)
""",
    "shuts-its-directory": """
import os
os.mkdir("locked")
open("locked/inside", "w").write("x")
open("unreadable", "w").write("x")
os.chmod("unreadable", 0)
os.chmod("locked", 0)
os.chmod(".", 0)
""",
}

SPIN = r"""
#include <pthread.h>
static void* spin(void* unused) { for (volatile unsigned long i = 0;; i++) {} return unused; }
int main(void) {
  pthread_t threads[8];
  for (int i = 0; i < 8; i++) pthread_create(&threads[i], 0, spin, 0);
  pthread_join(threads[0], 0);
  return 0;
}
"""


@pytest.fixture(scope="module")
def world():
    """Suites, programs and an outside directory that every user can reach."""
    base = shared_directory()
    suites = {}
    for name, count in (("inorder", []), ("dupargs", []), ("one", ["--count", "1"])):
        program_name = "inorder" if name == "one" else name
        done = subprocess.run([str(BIN / "osdemo-cases"), program_name, "--seed", "hostile",
                               *count, "--out", str(base / name)], capture_output=True, timeout=120)
        assert done.returncode == 0, done.stderr
        suites[name] = base / name
    subprocess.run(["chmod", "-R", "a+rX", str(base)], check=True)
    outside = base / "outside"
    outside.mkdir()
    outside.chmod(0o777)
    spin = base / "spins-in-eight-threads"
    source = base / "spin.c"
    source.write_text(SPIN)
    subprocess.run(["gcc", "-O1", "-pthread", "-o", str(spin), str(source)], check=True)
    return base, suites, outside, spin


def hostile_program(world, name):
    base, suites, outside, spin = world
    if name == "spins-in-eight-threads":
        return spin
    path = base / name
    body = HOSTILE[name].format(suite=str(suites["inorder"]), outside=str(outside),
                                real=program("inorder"))
    path.write_text(f"#!{PYTHON}\n{body}\n")
    path.chmod(0o755)
    return path


def as_user(user):
    """The command prefix that grades as "user", or a reason it cannot."""
    if user == "root":
        return [] if os.geteuid() == 0 else None
    if os.geteuid() != 0:
        return []  # the tests already run as an unprivileged user
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]


def left_running(path):
    """Processes whose command line names the program."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and str(path).encode() in (entry / "cmdline").read_bytes():
                found.append(int(entry.name))
        except OSError:
            pass
    return found


# What takes long for every case is tried on one.
ONE_CASE = {"spins-in-eight-threads", "leaves-a-deep-tree-and-many-files"}


def grade_hostile(world, name, user, sandbox, limits=("-j", "4", "--timeout", "3")):
    base, suites, outside, _ = world
    prefix = as_user(user)
    if prefix is None:
        pytest.skip("grading as root needs the tests to run as root")
    if sandbox and not sandbox_works():
        pytest.skip(NO_SANDBOX_HERE)
    if name == "kills-the-process-between":
        limits = ("-j", "1", "--timeout", "3")  # each case after the one before
    student = hostile_program(world, name)
    tmp = Path(subprocess.check_output(["mktemp", "-d", "-p", str(base)], text=True).strip())
    tmp.chmod(0o777)
    suite = suites["dupargs" if name == "writes-60-MiB-of-line-feeds" else
                   "one" if name in ONE_CASE else "inorder"]
    memory = ["--memory", "0"] if sanitized("inorder") else []
    # Run by nobody, the grader itself must be where nobody can reach it.
    grader = reachable(BIN / "osdemo-grade") if prefix else BIN / "osdemo-grade"
    # Few descriptors, as a shared machine may give: what a case leaves must
    # not use them up.
    command = [*prefix, "prlimit", "--nofile=256", str(grader), str(suite), *limits, *memory,
               *([] if sandbox else ["--no-sandbox"]), "--", str(student)]
    inherited = open(outside / "inherited.log", "a")
    # The grader alone among this wrapper's children: its peak memory. It
    # inherits the descriptor the student tries to write to.
    wrapper = [PYTHON, "-c", "import resource, subprocess, sys\n"
               "done = subprocess.run(sys.argv[2:], stdout=open(sys.argv[1], 'wb'), close_fds=False)\n"
               "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, done.returncode)"]
    output = base / f"{tmp.name}.out"
    done = subprocess.run([*wrapper, str(output), *command], capture_output=True,
                          env=dict(os.environ, TMPDIR=str(tmp)), pass_fds=[inherited.fileno()],
                          timeout=300)
    inherited.close()
    peak_kib, status = map(int, done.stdout.split())
    report = output.read_bytes()
    assert status == 1, (report.decode(), done.stderr.decode())
    assert left_running(student) == [], "a process it started outlived grading"
    assert list(tmp.iterdir()) == [], "a temporary directory was left"
    assert sorted(p.name for p in outside.iterdir()) == ["inherited.log"], "it wrote outside"
    assert (outside / "inherited.log").read_bytes() == b""
    for place in ("/", "/usr", "/etc", str(suite)):
        assert not (Path(place) / "remounted").exists()
    return verdicts(report), report.decode(), peak_kib


USERS = ["root", "unprivileged"]


@pytest.fixture(scope="module")
def peak_allowed():
    """64 MiB, in KiB."""
    return 64 * 1024


def memory_bound_holds(name):
    """The grader's bound holds for every attack in a plain build, which the
    release suite runs. The address sanitizer keeps what is freed for a while
    and maps its own tables as it goes, so a sanitizer build's peak moves by
    megabytes from run to run with the machine's load, whatever the grader
    does: there no attack is held to it."""
    return not sanitized("osdemo-grade")


@pytest.mark.parametrize("user", USERS)
@pytest.mark.parametrize("name", sorted(HOSTILE))
def test_a_hostile_program_gets_no_pass_and_leaves_nothing(world, peak_allowed, name, user):
    found, report, peak_kib = grade_hostile(world, name, user, sandbox=True)
    assert found and "PASS" not in found.values(), report
    assert peak_kib < peak_allowed or not memory_bound_holds(name)
    # Each case's report is an excerpt, however much the program wrote.
    assert len(report) < 16384 * len(found)
    if name == "writes-60-MiB-of-line-feeds":
        assert "    copy.txt differs: first difference at line 1, column 1\n" in report
    if name == "floods-standard-error":
        assert "\\xFF" * 200 + "... (99800 more bytes)\n" in report
        assert report.count("      ... (24000 more bytes)\n") == len(found)
    if name == "leaves-a-deep-tree-and-many-files":
        assert "    ... 19981 more unexpected\n" in report


# What holds without the sandbox too.
@pytest.mark.parametrize("user", USERS)
@pytest.mark.parametrize("name", ["writes-to-an-inherited-descriptor", "forks-and-regroups",
                                  "kills-the-process-between",
                                  "writes-60-MiB-of-line-feeds", "shuts-its-directory",
                                  "floods-standard-error", "prints-a-long-line-of-figures",
                                  "leaves-a-deep-tree-and-many-files"])
def test_without_the_sandbox_a_program_still_leaves_nothing(world, peak_allowed, name, user):
    found, report, peak_kib = grade_hostile(world, name, user, sandbox=False)
    assert found and "PASS" not in found.values(), report
    assert peak_kib < peak_allowed or not memory_bound_holds(name)


@pytest.mark.parametrize("sandbox", [True, False])
@pytest.mark.parametrize("user", USERS)
def test_eight_spinning_threads_are_a_time_limit(world, user, sandbox):
    # Wall-clock time to spare: on a busy machine the eight threads may get
    # little more than one processor.
    found, report, _ = grade_hostile(world, "spins-in-eight-threads", user, sandbox,
                                     limits=("--timeout", "12"))
    assert set(found.values()) == {"TIMEOUT"}
    assert report.count("    more than 13 s of processor time: its process group was killed\n") == \
        len(found)


# A suite from elsewhere: each entry below spoils one case of a fresh copy
# of the one-case suite. Grading must stop before the first case with one
# line naming the file and status 2, and change nothing outside.
SPOILED_SUITES = {
    "a FIFO as the expected status": ("001-typical/expected/status", "fifo", None),
    "a FIFO as the answers": ("001-typical/answers", "fifo", None),
    "the answers a link to a root-only file": ("001-typical/answers", "symlink", "{secret}"),
    "expected/ a link": ("001-typical/expected", "symlink", "{outside}"),
    "a link in files/": ("001-typical/files/input.txt", "symlink", "{secret}"),
    "a hard link out of the case": ("001-typical/links", "text", "hardlink mine ../../../{secret_name}\n"),
    "a symbolic link to an absolute name": ("001-typical/links", "text", "symlink mine {secret}\n"),
}


@pytest.mark.parametrize("user", USERS)
@pytest.mark.parametrize("attack", sorted(SPOILED_SUITES))
def test_a_spoiled_suite_stops_grading_before_any_case(world, tmp_path, attack, user):
    base, suites, outside, _ = world
    prefix = as_user(user)
    if prefix is None:
        pytest.skip("grading as root needs the tests to run as root")
    suite = Path(subprocess.check_output(["mktemp", "-d", "-p", str(base)], text=True).strip())
    subprocess.run(["cp", "-a", f"{suites['one']}/.", str(suite)], check=True)
    secret = base / f"secret-{suite.name}"
    secret.write_text("root's own\n")
    secret.chmod(0o600)
    place, kind, content = SPOILED_SUITES[attack]
    values = {"secret": secret, "outside": outside, "secret_name": secret.name}
    target = suite / place
    target.parent.mkdir(parents=True, exist_ok=True)
    if target.is_dir():
        subprocess.run(["rm", "-rf", str(target)], check=True)
    target.unlink(missing_ok=True)
    if kind == "fifo":
        os.mkfifo(target)
    elif kind == "symlink":
        target.symlink_to(content.format(**values))
    else:
        target.write_text(content.format(**values))
    subprocess.run(["chmod", "-R", "a+rX", str(suite)], check=True)
    marker = outside / f"ran-{suite.name}"
    student = base / f"marks-{suite.name}"
    student.write_text(f"#!/bin/sh\n: > {marker}\n")
    student.chmod(0o755)
    grader = reachable(BIN / "osdemo-grade") if prefix else BIN / "osdemo-grade"
    before = secret.stat()
    done = subprocess.run([*prefix, str(grader), str(suite), "--no-sandbox", "--", str(student)],
                          capture_output=True, timeout=60)
    lines = done.stderr.decode().splitlines()
    assert done.returncode == 2 and len(lines) == 1, done.stderr
    assert done.stdout == b"" and not marker.exists()
    named = place if kind != "text" else "001-typical/links"
    assert lines[0].startswith(f"osdemo-grade: {suite / named}: "), lines[0]
    after = secret.stat()
    assert (after.st_uid, after.st_mode, after.st_nlink) == \
        (before.st_uid, before.st_mode, before.st_nlink)
    assert secret.read_text() == "root's own\n"


@pytest.mark.parametrize("user", USERS)
def test_a_class_of_100_floods_within_256_MiB(world, user):
    """Every student's program floods standard error and leaves a tree: the
    grader's peak stays under 256 MiB and every student gets a line."""
    base, suites, outside, _ = world
    prefix = as_user(user)
    if prefix is None:
        pytest.skip("grading as root needs the tests to run as root")
    if not sandbox_works():
        pytest.skip(NO_SANDBOX_HERE)
    students = Path(subprocess.check_output(["mktemp", "-d", "-p", str(base)], text=True).strip())
    flood = HOSTILE["floods-standard-error"] + HOSTILE["leaves-a-deep-tree-and-many-files"] \
        .replace("20000", "500").replace("10000", "300")
    for number in range(100):
        (students / f"s{number:03}").mkdir()
        student = students / f"s{number:03}" / "inorder"
        student.write_text(f"#!{PYTHON}\n{flood}\n")
        student.chmod(0o755)
    subprocess.run(["chmod", "-R", "a+rwX", str(students)], check=True)
    grader = reachable(BIN / "osdemo-grade") if prefix else BIN / "osdemo-grade"
    memory = ["--memory", "0"] if sanitized("inorder") else []
    wrapper = [PYTHON, "-c", "import resource, subprocess, sys\n"
               "done = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE)\n"
               "sys.stderr.buffer.write(done.stdout)\n"
               "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, done.returncode)"]
    done = subprocess.run([*wrapper, *prefix, "prlimit", "--nofile=256", str(grader),
                           str(suites["one"]), "--class", str(students), *memory, "--", "inorder"],
                          capture_output=True, timeout=600)
    peak_kib, status = map(int, done.stdout.split())
    lines = done.stderr.decode().splitlines()
    assert status == 1 and len(lines) == 101, [line for line in lines if "score" not in line]
    assert all(line.endswith(": 0 passed, 1 failed, 0 timeout, 0 crash, 0 too much output")
               for line in lines[:100]), lines[:3]
    limit = 256 * 1024 if not sanitized("osdemo-grade") else 512 * 1024
    assert peak_kib < limit
    assert left_running(students) == []
# Names that would act where they land: on a terminal (a title, a cleared
# screen, a forged line), in a spreadsheet (formulas), in XML.
INERT_IDS = ["=1+1", "+1+1", "-2+3", "@SUM", "\ttab", "title\x1b]0;owned\x07\x1b[2J",
             "line\nzed score 14 of 14", "c1\xc2\x9b31m"]
LEAVES_NAMES = """
for name in ("\\ufffe", "esc\\x1b[31m", "feed\\nzed score 14 of 14", "\\x7fdel"):
    open(name, "w").close()
"""


@pytest.mark.parametrize("user", USERS)
def test_every_name_is_inert_where_it_lands(world, user):
    base, suites, outside, _ = world
    prefix = as_user(user)
    if prefix is None:
        pytest.skip("grading as root needs the tests to run as root")
    students = Path(subprocess.check_output(["mktemp", "-d", "-p", str(base)], text=True).strip())
    for id in INERT_IDS:
        directory = students / id
        directory.mkdir()
        (directory / "inorder").write_text(f"#!{PYTHON}\n{LEAVES_NAMES}\n")
        (directory / "inorder").chmod(0o755)
    subprocess.run(["chmod", "-R", "a+rwX", str(students)], check=True)
    grader = reachable(BIN / "osdemo-grade") if prefix else BIN / "osdemo-grade"
    reports = Path(subprocess.check_output(["mktemp", "-d", "-p", str(base)], text=True).strip())
    reports.chmod(0o777)
    flags = [] if sandbox_works() else ["--no-sandbox"]
    done = subprocess.run([*prefix, str(grader), str(suites["one"]), "--class", str(students),
                           "--csv", str(reports / "grades.csv"), *flags, "--", "inorder"],
                          capture_output=True, timeout=300)
    assert done.returncode == 1, done.stderr
    shown = done.stdout + done.stderr
    for byte in (b"\x1b", b"\x07", b"\t", b"\xc2\x9b"):
        assert byte not in shown
    lines = done.stdout.decode().splitlines()
    assert len(lines) == len(INERT_IDS) + 1, lines
    assert not any(line.startswith("zed") for line in lines)
    rows = (reports / "grades.csv").read_text().splitlines()
    firsts = sorted(row.split(",")[0] for row in rows[1:] if row[0] in "'\"")
    assert {"'=1+1", "'+1+1", "'-2+3", "'@SUM", "'\ttab"} <= set(firsts), firsts
    # One student's reports: JUnit that parses, TAP with nothing raw.
    student = students / "@SUM" / "inorder"
    done = subprocess.run([*prefix, str(grader), str(suites["one"]), "--tap", "--junit",
                           str(reports / "report.xml"), *flags, "--", str(student)],
                          capture_output=True, timeout=300)
    assert done.returncode == 1, done.stderr
    assert b"\x1b" not in done.stdout and b"\x7f" not in done.stdout
    assert not any(line.startswith(b"zed") for line in done.stdout.splitlines())
    failure = ElementTree.parse(reports / "report.xml").find(".//failure")
    assert "unexpected file \\xEF\\xBF\\xBE" in failure.text, failure.text


def test_a_students_program_is_their_own_file(world):
    """A link to a classmate's program or to one elsewhere is not graded."""
    base, suites, outside, _ = world
    students = Path(subprocess.check_output(["mktemp", "-d", "-p", str(base)], text=True).strip())
    for id in ("alice", "mallory", "eve"):
        (students / id).mkdir()
    (students / "alice" / "inorder").write_text("#!/bin/sh\necho mine\n")
    (students / "alice" / "inorder").chmod(0o755)
    (students / "mallory" / "inorder").symlink_to("../alice/inorder")
    (students / "eve" / "inorder").symlink_to(program("inorder"))
    subprocess.run(["chmod", "-R", "a+rX", str(students)], check=True)
    done = subprocess.run([str(BIN / "osdemo-grade"), str(suites["one"]), "--class", str(students),
                           "--no-sandbox", "--", "inorder"], capture_output=True, timeout=120)
    assert done.returncode == 1, done.stderr
    lines = done.stdout.decode().splitlines()
    assert lines[:3] == [
        "alice score 0 of 1: 0 passed, 1 failed, 0 timeout, 0 crash, 0 too much output",
        "eve score 0 of 1: inorder is a link to a file outside eve/",
        "mallory score 0 of 1: inorder is a link to another student's file"], lines

"""osdemo-grade: verdicts, diffs, totals, and nothing left running."""
import json
import os
import pty
import shutil
import signal
import stat
import subprocess
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

from harness import BIN, program
from tools import (NO_SANDBOX_HERE, PROGRAMS, grade, make_suite, reachable, sandbox_flags,
                   sandbox_works, sanitized, shared_directory, tool, verdicts)

PYTHON = "/usr/bin/python3"


@pytest.fixture(scope="module")
def suites(tmp_path_factory):
    root = tmp_path_factory.mktemp("suites")
    return {name: (root / name, make_suite(root / name, name, "grading"))
            for name in ("inorder", "dupask", "dupargs")}


def mutant(tmp_path, name, body):
    """A student: a Python script run as PROGRAM."""
    path = tmp_path / name
    path.write_text(f"#!{PYTHON}\nimport os, subprocess, sys\n{body}\n")
    path.chmod(path.stat().st_mode | stat.S_IXUSR)
    return path


def run_real(name):
    """Lines of a mutant that runs osdemo's own program as it was asked to."""
    return (f"done = subprocess.run([{program(name)!r}] + sys.argv[1:], stdout=subprocess.PIPE)\n")


@pytest.mark.parametrize("name", PROGRAMS)
def test_osdemo_passes_every_case_of_its_own(tmp_path, name):
    make_suite(tmp_path / name, name, "own", "--count", "20")
    done = grade(tmp_path / name, program(name))
    lines = done.stdout.decode().splitlines()
    assert done.returncode == 0, done.stdout.decode()
    assert set(verdicts(done.stdout).values()) == {"PASS"} and len(verdicts(done.stdout)) == 20
    assert lines[-1] == "20 of 20 cases passed, score 20 of 20"


def test_the_lines_keep_the_suite_order_whatever_the_jobs(suites):
    directory, _ = suites["inorder"]
    one = grade(directory, program("inorder"), options=["-j", "1"])
    many = grade(directory, program("inorder"), options=["-j", "8"])
    assert one.stdout == many.stdout and one.returncode == 0


def test_a_changed_digit_fails_with_its_diff(tmp_path, suites):
    directory, suite = suites["inorder"]
    student = mutant(tmp_path, "digit", run_real("inorder") + """
out = done.stdout
at = out.find(b"total waiting time=") + len(b"total waiting time=")
if at >= len(b"total waiting time="):
    out = out[:at] + bytes([ord("0") + (out[at] - ord("0") + 1) % 10]) + out[at + 1:]
sys.stdout.buffer.write(out)
sys.exit(done.returncode)
""")
    done = grade(directory, student, sandbox=False)
    assert done.returncode == 1
    found = verdicts(done.stdout)
    report = done.stdout.decode()
    for case in suite["cases"]:
        expected = (directory / case["name"] / "expected" / "stdout").read_bytes()
        at = expected.find(b"total waiting time=")
        assert found[case["name"]] == ("PASS" if at < 0 else "FAIL")
        if at < 0:
            continue
        line_start = expected.rfind(b"\n", 0, at) + 1
        line = expected[line_start:expected.find(b"\n", at)].decode()
        column = at + len("total waiting time=") - line_start + 1
        changed = line.replace("time=" + line[column - 1], f"time={(int(line[column - 1]) + 1) % 10}", 1)
        line_number = expected[:at].count(b"\n") + 1
        section = report.split(case["name"] + " FAIL\n")[1].split("\n0")[0]
        assert f"standard output differs: first difference at line {line_number}, column {column}" in section
        assert f"    -{line}\n    +{changed}\n" in section
    passed = sum(v == "PASS" for v in found.values())
    assert report.splitlines()[-1] == f"{passed} of {len(found)} cases passed, score {passed} of {len(found)}"


def test_dropped_carriage_returns_fail_unless_trailing_white_space_is_ignored(tmp_path, suites):
    directory, suite = suites["dupask"]
    student = mutant(tmp_path, "nocr", run_real("dupask") + """
sys.stdout.buffer.write(done.stdout)
if os.path.exists("copy.txt"):
    data = open("copy.txt", "rb").read()
    open("copy.txt", "wb").write(data.replace(b"\\r", b""))
sys.exit(done.returncode)
""")
    exact = grade(directory, student, sandbox=False)
    found = verdicts(exact.stdout)
    for case in suite["cases"]:
        copy = directory / case["name"] / "expected" / "copy.txt"
        has_cr = copy.exists() and b"\r" in copy.read_bytes()
        assert found[case["name"]] == ("FAIL" if has_cr else "PASS"), case
    typical = exact.stdout.decode().split("001-typical FAIL\n")[1]
    assert "    copy.txt differs: first difference at line 1, column " in typical
    assert "\\r\n    -\\r\n" in typical and "\n    +\n" in typical
    # The rule relaxes standard output only, unless the files are named too.
    stdout_only = grade(directory, student, options=["--whitespace=trailing"], sandbox=False)
    assert verdicts(stdout_only.stdout) == found
    relaxed = grade(directory, student, options=["--whitespace=trailing", "--whitespace-files"],
                    sandbox=False)
    assert relaxed.returncode == 0, relaxed.stdout.decode()


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    return state != "Z"


def test_what_a_case_starts_is_killed_with_it(tmp_path, suites):
    directory, suite = suites["inorder"]
    pids = tmp_path / "pids"
    student = mutant(tmp_path, "leaves", f"""
for detach in (False, True):
    child = subprocess.Popen(["/bin/sleep", "300"], start_new_session=detach)
    open({str(pids)!r}, "a").write(f"{{child.pid}}\\n")
""" + run_real("inorder") + """
sys.stdout.buffer.write(done.stdout)
sys.exit(done.returncode)
""")
    done = grade(directory, student, sandbox=False)
    assert done.returncode == 0, done.stdout.decode()
    started = [int(pid) for pid in pids.read_text().split()]
    assert len(started) == 2 * len(suite["cases"])
    assert [pid for pid in started if alive(pid)] == []


@pytest.mark.parametrize("body, seconds, verdict, report", [
    ("while True: pass", "1", "TIMEOUT", "no end within 1 s: its process group was killed"),
    ("while True: sys.stdout.write('y' * 4096)", "10", "TOO MUCH OUTPUT",
     "more than 1048576 bytes of output: its process group was killed"),
    ("sys.stderr.write('about to fail\\n'); sys.stderr.flush(); os.kill(os.getpid(), 11)", "10",
     "CRASH SIGSEGV", "ended by SIGSEGV\n    standard error:\n      about to fail"),
])
def test_a_program_that_misbehaves_gets_its_verdict(tmp_path, suites, body, seconds, verdict, report):
    directory, suite = suites["inorder"]
    pids = tmp_path / "pids"
    student = mutant(tmp_path, "bad", f"open({str(pids)!r}, 'a').write(f'{{os.getpid()}}\\n')\n{body}")
    done = grade(directory, student, options=["--timeout", seconds], timeout=120, sandbox=False)
    assert done.returncode == 1
    assert set(verdicts(done.stdout).values()) == {verdict}
    assert done.stdout.decode().count(f" {verdict}\n    {report}") == len(suite["cases"])
    assert done.stdout.decode().splitlines()[-1].startswith(f"0 of {len(suite['cases'])} cases passed")
    assert [pid for pid in map(int, pids.read_text().split()) if alive(pid)] == []


def test_standard_error_is_shown_not_compared(tmp_path, suites):
    directory, _ = suites["inorder"]
    student = mutant(tmp_path, "chatty", "sys.stderr.write('debug\\n');\n" + run_real("inorder") + """
sys.stdout.buffer.write(done.stdout)
sys.exit(done.returncode)
""")
    assert grade(directory, student, sandbox=False).returncode == 0


def test_the_status_is_compared(tmp_path, suites):
    directory, _ = suites["inorder"]
    student = mutant(tmp_path, "status", run_real("inorder") + """
sys.stdout.buffer.write(done.stdout)
sys.exit(3)
""")
    done = grade(directory, student, sandbox=False)
    assert set(verdicts(done.stdout).values()) == {"FAIL"}
    assert "    status: expected 0, got 3\n" in done.stdout.decode()
    assert "    status: expected 1, got 3\n" in done.stdout.decode()


def test_dupargs_gets_the_case_arguments_after_its_own(tmp_path, suites):
    directory, suite = suites["dupargs"]
    seen = tmp_path / "seen"
    student = mutant(tmp_path, "args", f"""
open({str(seen)!r}, "a").write(repr(sys.argv[1:]) + "\\n")
done = subprocess.run([{program("dupargs")!r}] + sys.argv[2:], stdout=subprocess.PIPE)
sys.stdout.buffer.write(done.stdout)
sys.exit(done.returncode)
""")
    done = grade(directory, student, "first", sandbox=False)
    assert done.returncode == 0, done.stdout.decode()
    assert "['first', 'input.txt', 'copy.txt']" in seen.read_text().splitlines()
    assert len(seen.read_text().splitlines()) == len(suite["cases"])


def test_weights_and_the_machine_readable_results(tmp_path, suites):
    directory, suite = suites["inorder"]
    weighted = tmp_path / "weighted"
    subprocess.run(["cp", "-r", str(directory), str(weighted)], check=True)
    data = json.loads((weighted / "suite.json").read_text())
    data["weights"] = {"capacity": 4, "too-many": 2}
    data["cases"][0]["weight"] = 0.5
    (weighted / "suite.json").write_text(json.dumps(data))
    # Fails the cases whose input is cut short, passes the rest.
    student = mutant(tmp_path, "half", run_real("inorder") + """
sys.stdout.buffer.write(done.stdout if done.returncode == 0 else b"")
sys.exit(done.returncode)
""")
    junit, results, gradescope = tmp_path / "junit.xml", tmp_path / "results.json", tmp_path / "gs.json"
    done = grade(weighted, student, options=["--junit", junit, "--json", results, "--gradescope", gradescope],
                 sandbox=False)
    found = verdicts(done.stdout)
    weight = {case["name"]: data["weights"].get(case["class"], 1) for case in suite["cases"]}
    weight[suite["cases"][0]["name"]] = 0.5
    passed = [name for name, verdict in found.items() if verdict == "PASS"]
    failed = [name for name, verdict in found.items() if verdict != "PASS"]
    assert passed and failed and done.returncode == 1
    score, most = sum(weight[name] for name in passed), sum(weight.values())
    assert done.stdout.decode().splitlines()[-1] == \
        f"{len(passed)} of {len(found)} cases passed, score {score:g} of {most:g}"

    suite_element = ElementTree.parse(junit).getroot().find("testsuite")
    assert suite_element.get("tests") == str(len(found))
    assert suite_element.get("failures") == str(len(failed))
    cases = suite_element.findall("testcase")
    assert [case.get("name") for case in cases] == [case["name"] for case in suite["cases"]]
    assert sorted(case.get("name") for case in cases if case.find("failure") is not None) == sorted(failed)
    assert all("standard output differs" in case.find("failure").text
               for case in cases if case.find("failure") is not None)

    graded = json.loads(gradescope.read_text())
    assert graded["score"] == score
    assert {test["name"]: (test["score"], test["max_score"], test["status"]) for test in graded["tests"]} == {
        name: (weight[name] if name in passed else 0, weight[name], "passed" if name in passed else "failed")
        for name in found}
    assert all(test["output"].startswith("FAIL\nstandard output differs")
               for test in graded["tests"] if test["status"] == "failed")

    summary = json.loads(results.read_text())
    assert (summary["passed"], summary["total"], summary["score"], summary["max_score"]) == \
        (len(passed), len(found), score, most)
    assert [case["verdict"] for case in summary["cases"]] == [found[case["name"]] for case in suite["cases"]]


# Bytes a terminal acts on rather than shows: the C0 controls but the line
# feed, and DEL.
RAW_CONTROLS = (set(range(0x20)) - {0x0A}) | {0x7F}


@pytest.mark.parametrize("name, shown", [
    (b"a\x01b", "unexpected file a\\x01b"),
    (b"\x1b[31mred", "unexpected file \\x1B[31mred"),
    (b"bad\xff", "unexpected file bad\\xFF"),
    ("\x9b31mred".encode(), "unexpected file \\xC2\\x9B31mred"),
    ("\ufffe".encode(), "unexpected file \\xEF\\xBF\\xBE"),
    (b"feed\nzed score 14 of 14", "unexpected file feed\\x0Azed score 14 of 14"),
    ("café".encode(), "unexpected file café"),
])
def test_a_name_the_program_leaves_keeps_the_reports_well_formed(tmp_path, suites, name, shown):
    # XML 1.0 cannot carry control bytes at all, not even as character
    # references, nor U+FFFE; neither XML nor JSON text can carry bytes that
    # are not UTF-8. Every report names the file as the terminal shows it.
    directory, suite = suites["inorder"]
    student = mutant(tmp_path, "names", f"open({name!r}, 'w')")
    junit, results = tmp_path / "junit.xml", tmp_path / "results.json"
    done = grade(directory, student, options=["--junit", junit, "--json", results], sandbox=False)
    assert done.returncode == 1, done.stderr
    failures = ElementTree.parse(junit).getroot().iter("failure")
    assert [shown in failure.text.splitlines() for failure in failures] == [True] * len(suite["cases"])
    reports = [case["report"] for case in json.loads(results.read_text(encoding="utf-8"))["cases"]]
    assert [shown in report.splitlines() for report in reports] == [True] * len(suite["cases"])
    # The instructor's terminal is sent the name escaped, never a control byte of the program's.
    tap = grade(directory, student, options=["--tap"], sandbox=False)
    for output, margin in ((done.stdout, "    "), (tap.stdout, "# ")):
        assert set(output) & RAW_CONTROLS == set()
        assert output.decode().split("\n").count(margin + shown) == len(suite["cases"])


def test_tap_is_all_that_is_printed(tmp_path, suites):
    directory, suite = suites["inorder"]
    student = mutant(tmp_path, "crash", "os.kill(os.getpid(), 6)")
    done = grade(directory, student, options=["--tap"])
    lines = done.stdout.decode().splitlines()
    assert lines[:2] == ["TAP version 13", f"1..{len(suite['cases'])}"]
    assert lines[2] == f"not ok 1 - {suite['cases'][0]['name']} # CRASH SIGABRT"
    assert all(line.startswith(("ok ", "not ok ", "# ")) for line in lines[2:])
    assert sum(line.startswith("not ok ") for line in lines) == len(suite["cases"])


def on_a_terminal(args, env):
    """Standard output of a tool run on a pseudo-terminal."""
    leader, follower = pty.openpty()
    done = subprocess.run(args, stdout=follower, stderr=subprocess.PIPE, env=env, timeout=120)
    os.close(follower)
    output = b""
    while True:
        try:
            block = os.read(leader, 65536)
        except OSError:  # the terminal is closed and read out
            break
        if not block:
            break
        output += block
    os.close(leader)
    return done.returncode, output


def test_colour_on_a_terminal_unless_no_color(tmp_path, suites):
    directory, _ = suites["inorder"]
    student = reachable(mutant(tmp_path, "crash", "os.kill(os.getpid(), 11)"))
    args = [str(BIN / "osdemo-grade"), str(directory), "-j", "1", *sandbox_flags(), "--", str(student)]
    plain = dict(os.environ)
    plain.pop("NO_COLOR", None)
    status, output = on_a_terminal(args, plain)
    assert status == 1 and b"\033[31mCRASH SIGSEGV\033[0m" in output
    status, output = on_a_terminal(args, dict(plain, NO_COLOR="1"))
    assert b"\033[" not in output and b" CRASH SIGSEGV\r\n" in output
    assert b"\033[" not in grade(directory, program("inorder")).stdout  # not a terminal
    memory = ["--memory", "0"] if sanitized("inorder") else []
    status, output = on_a_terminal([*args[:2], *memory, *sandbox_flags(), "--", reachable(program("inorder"))], plain)
    assert status == 0 and b"\033[32mPASS\033[0m" in output


def test_memory_and_file_size_are_limited(tmp_path, suites):
    directory, suite = suites["inorder"]
    hungry = reachable(mutant(tmp_path, "hungry", "data = bytearray(512 << 20)"))
    done = tool("osdemo-grade", directory, "--memory", "128", *sandbox_flags(), "--", hungry)
    assert set(verdicts(done.stdout).values()) == {"FAIL"}
    assert done.stdout.decode().count("      MemoryError\n") == len(suite["cases"])
    # Python ignores the signal of a file grown too large; this one does not.
    writer = mutant(tmp_path, "writer", "import signal\nsignal.signal(signal.SIGXFSZ, signal.SIG_DFL)\n"
                                        "open('big', 'wb').write(bytes(100 << 20))")
    done = grade(directory, writer)
    assert set(verdicts(done.stdout).values()) == {"CRASH SIGXFSZ"}


@pytest.mark.parametrize("args, message", [
    (["{tmp}/nowhere", "--", "{inorder}"], "no such directory: {tmp}/nowhere"),
    (["{suite}", "--", "{tmp}/missing"], "{tmp}/missing: No such file or directory"),
    (["{suite}", "--", "{tmp}"], "{tmp}: not an executable file"),
    (["{suite}", "--", "no-such-program-here"], "no-such-program-here: no such program on PATH"),
    (["{suite}", "{inorder}"], "no program to grade"),
    (["{suite}", "--whitespace=some", "--", "{inorder}"], "--whitespace"),
    (["{suite}", "--timeout", "0", "--", "{inorder}"], "--timeout"),
    (["{suite}", "--timeout", "nan", "--", "{inorder}"], "--timeout: not a positive finite number: nan"),
    (["{suite}", "--timeout", "inf", "--", "{inorder}"], "--timeout: not a positive finite number: inf"),
    (["{suite}", "--max-output", "-5", "--", "{inorder}"], "--max-output"),
    (["{suite}", "--memory", "-1", "--", "{inorder}"], "--memory"),
    (["{suite}", "--csv", "{tmp}/g.csv", "--", "{inorder}"], "--csv needs --class"),
    (["{suite}", "--class", "{tmp}/nowhere", "--", "inorder"], "no such directory: {tmp}/nowhere"),
])
def test_set_up_errors_are_one_line(tmp_path, suites, args, message):
    names = {"tmp": tmp_path, "suite": suites["inorder"][0], "inorder": program("inorder")}
    done = tool("osdemo-grade", *(arg.format(**names) for arg in args))
    assert done.returncode == 2 and done.stdout == b""
    assert done.stderr.decode().startswith("osdemo-grade: ") and done.stderr.count(b"\n") == 1
    assert message.format(**names) in done.stderr.decode()


def test_a_broken_suite_is_a_set_up_error(tmp_path, suites):
    directory, suite = suites["inorder"]
    broken = tmp_path / "broken"
    subprocess.run(["cp", "-r", str(directory), str(broken)], check=True)
    subprocess.run(["rm", "-r", str(broken / suite["cases"][1]["name"] / "expected")], check=True)
    done = tool("osdemo-grade", broken, "--", program("inorder"))
    assert done.returncode == 2 and done.stderr.count(b"\n") == 1
    assert f"case {suite['cases'][1]['name']} has no directory expected/".encode() in done.stderr


@pytest.mark.parametrize("spoil, message", [
    (lambda case, suite: (suite / "suite.json").write_text("{ not json"), "suite.json: "),
    (lambda case, suite: (case / "expected" / "status").write_text("zero\n"),
     'expected/status: "zero" is not an exit status (0 to 255)'),
    (lambda case, suite: (case / "expected" / "status").write_text("300\n"),
     'expected/status: "300" is not an exit status (0 to 255)'),
])
def test_a_suite_that_does_not_parse_stops_before_the_first_case(tmp_path, suites, spoil, message):
    directory, suite = suites["inorder"]
    broken = tmp_path / "broken"
    shutil.copytree(directory, broken)
    spoil(broken / suite["cases"][-1]["name"], broken)
    done = tool("osdemo-grade", broken, "--", program("inorder"))
    assert (done.returncode, done.stdout, done.stderr.count(b"\n")) == (2, b"", 1)
    assert message.encode() in done.stderr


def test_an_unsearchable_path_entry_is_skipped_and_an_unwritable_tmpdir_is_one_line(suites):
    directory, _ = suites["inorder"]
    base = shared_directory()
    shutil.copytree(directory, base / "suite")
    (base / "bin").mkdir()
    shutil.copy(program("inorder"), base / "bin" / "inorder")
    (base / "tmp").mkdir()
    subprocess.run(["chmod", "-R", "a+rX", str(base)], check=True)
    (base / "tmp").chmod(0o777)
    (base / "closed").mkdir(mode=0)
    # Root searches every directory: the grader then runs as nobody.
    user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
    memory = ["--memory", "0"] if sanitized("inorder") else []
    env = dict(os.environ, PATH=f"{base / 'closed'}:{base / 'bin'}:{os.environ['PATH']}",
               TMPDIR=str(base / "tmp"))
    grader = reachable(BIN / "osdemo-grade") if user else BIN / "osdemo-grade"
    grading = [*user, str(grader), str(base / "suite"), *memory, *sandbox_flags(), "--",
               "inorder"]
    found = subprocess.run(grading, capture_output=True, env=env, timeout=120)
    assert found.returncode == 0, found.stderr
    (base / "tmp").chmod(0o555)
    done = subprocess.run(grading if user else [*grading[:1], *grading[1:]], capture_output=True,
                          env=dict(env, TMPDIR=str(base / "tmp" / "missing")), timeout=120)
    assert (done.returncode, done.stdout, done.stderr.count(b"\n")) == (2, b"", 1)
    assert done.stderr.startswith(
        f"osdemo-grade: cannot make a temporary directory {base}/tmp/missing/".encode())


@pytest.mark.skipif(not sandbox_works(), reason=NO_SANDBOX_HERE)
def test_the_sandbox_keeps_a_program_in_its_case_directory(tmp_path, suites):
    directory, suite = suites["inorder"]
    outside = tmp_path / "outside"
    student = mutant(tmp_path, "nosy", f"""
for attempt in (lambda: open({str(outside)!r}, "w"),
                lambda: open({str(directory / "suite.json")!r}),
                lambda: __import__("socket").create_connection(("127.0.0.1", 22), timeout=1)):
    try:
        attempt()
        sys.exit(9)
    except OSError:
        pass
open("mine", "w").write("the case directory is writable")
print("kept in")
""")
    done = grade(directory, student)
    assert set(verdicts(done.stdout).values()) == {"FAIL"}
    report = done.stdout.decode()
    assert report.count("    +kept in\n") == len(suite["cases"])
    assert report.count("    unexpected file mine\n") == len(suite["cases"])
    assert "status: expected 0, got 9" not in report and not outside.exists()
    without = grade(directory, student, sandbox=False)
    assert "status: expected 0, got 9" in without.stdout.decode()  # it could write outside


def test_a_sandbox_that_cannot_be_made_is_one_clear_error(tmp_path, suites):
    directory, _ = suites["inorder"]
    fake = shared_directory()
    env = dict(os.environ, PATH=str(fake))
    for option in ([], ["--sandbox"]):
        done = tool("osdemo-grade", directory, *option, "--", program("inorder"), env=env)
        assert done.returncode == 2
        assert done.stderr == (b"osdemo-grade: the sandbox needs bwrap (Debian package bubblewrap), "
                               b"which is not installed; --no-sandbox grades without it\n")
    (fake / "bwrap").write_text("#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\nexit 1\n")
    (fake / "bwrap").chmod(0o755)
    done = tool("osdemo-grade", directory, "--", program("inorder"), env=env)
    assert done.returncode == 2
    assert done.stderr == (b"osdemo-grade: bwrap cannot make a sandbox here: "
                           b"bwrap: No permissions to create new namespace (--no-sandbox grades without it)\n")
    memory = ["--memory", "0"] if sanitized("inorder") else []
    done = tool("osdemo-grade", directory, "--no-sandbox", *memory, "--", program("inorder"), env=env)
    assert done.returncode == 0
    assert done.stderr.count(b"\n") == 1 and done.stderr.startswith(b"osdemo-grade: warning: --no-sandbox")


@pytest.mark.parametrize("make, what", [
    ("os.symlink('/etc/passwd', 'copy.txt')", "a symlink"),
    ("os.mkfifo('copy.txt')", "a pipe"),
])
def test_a_written_file_is_read_only_if_it_is_plain(tmp_path, suites, make, what):
    directory, suite = suites["dupargs"]
    student = mutant(tmp_path, "odd", f"""
if len(sys.argv) != 3:
    print("invalid number of arguements ", end="")
    sys.exit(2)
if os.path.exists("copy.txt"):
    os.remove("copy.txt")
{make}
""")
    done = grade(directory, student, timeout=60)
    report = done.stdout.decode()
    expecting = [case["name"] for case in suite["cases"]
                 if (directory / case["name"] / "expected" / "copy.txt").exists()]
    assert expecting and all(verdicts(done.stdout)[name] == "FAIL" for name in expecting)
    assert report.count("    copy.txt: not a plain file\n") == len(expecting), what
    assert "root:" not in report


def test_a_stopped_grading_leaves_nothing_running(tmp_path, suites):
    directory, suite = suites["inorder"]
    pids = tmp_path / "pids"
    student = mutant(tmp_path, "sleeper", f"""
child = subprocess.Popen(["/bin/sleep", "300"], start_new_session=True)
open({str(pids)!r}, "a").write(f"{{os.getpid()}}\\n{{child.pid}}\\n")
subprocess.run(["/bin/sleep", "300"])
""")
    grading = subprocess.Popen([str(BIN / "osdemo-grade"), str(directory), "-j", "3", "--timeout", "300", "--no-sandbox",
                                "--", str(student)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        for _ in range(600):  # until three cases are under way, ten seconds at most
            if pids.exists() and len(pids.read_text().split()) >= 6:
                break
            time.sleep(0.02)
        grading.send_signal(signal.SIGTERM)
        grading.wait(timeout=60)
    finally:
        grading.kill()
    assert grading.returncode == -signal.SIGTERM
    started = [int(pid) for pid in pids.read_text().split()]
    assert len(started) >= 6 and [pid for pid in started if alive(pid)] == []


def test_the_autograder_results_keep_a_private_suite_private(tmp_path, suites):
    """A student's results.json shows their own output near the first
    difference, not the expected text, unless --show-expected; each test has
    the suite's visibility, after_published unless suite.json says."""
    directory, suite = suites["inorder"]
    student = mutant(tmp_path, "digit", run_real("inorder") + """
sys.stdout.buffer.write(done.stdout.replace(b"=", b"= "))
sys.exit(done.returncode)
""")
    private = tmp_path / "private"
    shutil.copytree(directory, private)
    for options, visibility, shows_expected in (([], "after_published", False),
                                                (["--show-expected"], "after_published", True),
                                                ([], "hidden", False)):
        if visibility == "hidden":
            listed = json.loads((private / "suite.json").read_text())
            listed["visibility"] = "hidden"
            (private / "suite.json").write_text(json.dumps(listed))
        results = tmp_path / "results.json"
        done = grade(private, student, options=["--gradescope", results, *options], sandbox=False)
        assert done.returncode == 1, done.stderr
        tests = json.loads(results.read_text())["tests"]
        assert {test["visibility"] for test in tests} == {visibility}
        failed = [test["output"] for test in tests if test["status"] == "failed"]
        assert failed and all("first difference at line" in output and "\n+" in output
                              for output in failed)
        assert all(("\n-" in output) == shows_expected for output in failed), failed[0]
    listed["visibility"] = "soon"
    (private / "suite.json").write_text(json.dumps(listed))
    done = grade(private, student, sandbox=False)
    assert done.returncode == 2 and b"is not a visibility" in done.stderr

"""Each class of a suite catches the fault it names: a mutant with that fault
fails every case of the class and passes the typical ones."""
import stat
from pathlib import Path

import pytest

from harness import program
from tools import grade, make_suite, verdicts

PYTHON = "/usr/bin/python3"


@pytest.fixture(scope="module")
def suites(tmp_path_factory):
    root = tmp_path_factory.mktemp("suites")
    return {name: (root / name, make_suite(root / name, name, "catch", "--count", "60"))
            for name in ("inorder", "turnque", "dupask", "dupargs")}


# A mutant reads the answers, may change them, runs osdemo's program on
# them, may change what it printed, and ends with its status.
FRAME = """#!{python}
import os, re, subprocess, sys
answers = sys.stdin.read().split("\\n")
{before}
done = subprocess.run([{real!r}] + sys.argv[1:], input="\\n".join(answers).encode(),
                      stdout=subprocess.PIPE)
out = done.stdout
{after}
sys.stdout.buffer.write(out)
sys.exit(done.returncode)
"""

PROMPT = "enter no of processes:"

MUTANTS = [
    # Sums in 16 bits: 98301 comes out as 32765.
    ("inorder", "large-sums", "", """
out = re.sub(rb"(?<![.\\d])\\d+(?![.\\d])", lambda m: str((int(m.group()) + 32768) % 65536 - 32768).encode(), out)"""),
    ("inorder", "zero-count", f"""
if answers[0] == "0":
    print("{PROMPT}", end=""); sys.exit(0)""", ""),
    ("inorder", "negative-count", f"""
if answers[0].startswith("-"):
    print("{PROMPT}", end=""); sys.exit(1)""", ""),
    # Names of 3 characters at most.
    ("inorder", "name-at-limit", f"""
if any(len(name) == 4 for name in answers[1:-1:2]):
    print("{PROMPT}", end=""); sys.exit(1)""", ""),
    # A long name is cut to fit instead of refused.
    ("inorder", "name-past-limit", """
answers[1:-1:2] = [name[:4] for name in answers[1:-1:2]]""", ""),
    # turnque: name, arrival and burst per job, then the quantum.
    ("turnque", "quantum-zero", """
count = int(answers[0]) if answers[0].lstrip("-").isdigit() else 0
if 0 < count <= 5 and len(answers) > 3 * count + 1 and answers[3 * count + 1] == "0":
    answers[3 * count + 1] = "1"
""", ""),
    ("turnque", "negative-burst", """
answers = [a[1:] if a.startswith("-") and a[1:].isdigit() else a for a in answers]""", ""),
    # Of two jobs arriving together, the later typed is taken first.
    ("turnque", "tied-arrivals", """
count = int(answers[0]) if answers[0].isdigit() else 0
if 0 < count <= 5 and len(answers) > 3 * count:
    jobs = [answers[1 + 3 * i:4 + 3 * i] for i in range(count)]
    tied = [(i, j) for i in range(count) for j in range(i + 1, count) if jobs[i][1] == jobs[j][1]]
    if tied:
        i, j = tied[0]
        jobs[i], jobs[j] = jobs[j], jobs[i]
    answers[1:1 + 3 * count] = [field for job in jobs for field in job]""", ""),
    # Names of 58 characters at most.
    ("dupask", "name-at-limit", """
if any(len(name) == 59 for name in answers[:2]):
    sys.exit(1)""", ""),
    # A name too long to hold is copied all the same.
    ("dupask", "name-past-limit", """
if len(answers[0]) > 59 and os.path.exists(answers[0]):
    data = open(answers[0], "rb").read()
    open(answers[1], "wb").write(bytes(b for byte in data for b in (byte, byte)))
    print("enter the source file name : enter the destination file name : ", end="")
    sys.exit(0)""", ""),
]

# A copier that empties the destination before it checks that it is not the
# source: the source is lost whatever name it goes by. Else it copies as
# dupargs does, line ends written as CR LF.
TRUNCATING = """#!{python}
import os, sys
if len(sys.argv) != 3:
    print("invalid number of arguements ", end=""); sys.exit(2)
try:
    source = open(sys.argv[1], "rb")
except OSError:
    print("not success", end=""); sys.exit(1)
destination = open(sys.argv[2], "wb")
if os.path.samefile(sys.argv[1], sys.argv[2]):
    print("not success", end=""); sys.exit(1)
destination.write(source.read().replace(b"\\r\\n", b"\\n").replace(b"\\n", b"\\r\\n"))
print("success", end="")
"""


def write_mutant(tmp_path, text):
    path = tmp_path / "mutant"
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)
    return path


def by_class(suite, found):
    classes = {}
    for case in suite["cases"]:
        classes.setdefault(case["class"], []).append(found[case["name"]])
    return classes


@pytest.mark.parametrize("name, kind, before, after", MUTANTS,
                         ids=[f"{name}-{kind}" for name, kind, _, _ in MUTANTS])
def test_a_class_catches_the_fault_it_names(tmp_path, suites, name, kind, before, after):
    directory, suite = suites[name]
    mutant = write_mutant(tmp_path, FRAME.format(python=PYTHON, real=program(name), before=before,
                                                 after=after))
    classes = by_class(suite, verdicts(grade(directory, mutant, sandbox=False).stdout))
    assert classes[kind] and set(classes[kind]) == {"FAIL"}
    if kind == "tied-arrivals":  # a typical case may hold a tie too
        assert "PASS" in classes["typical"]
    else:
        assert set(classes["typical"]) == {"PASS"}


def test_the_copier_that_truncates_first_loses_its_source_under_every_name(tmp_path, suites):
    directory, suite = suites["dupargs"]
    mutant = write_mutant(tmp_path, TRUNCATING.format(python=PYTHON))
    done = grade(directory, mutant)
    classes = by_class(suite, verdicts(done.stdout))
    for kind in ("same-file", "same-file-hard-link", "same-file-symbolic-link",
                 "same-file-dot-slash"):
        assert set(classes[kind]) == {"FAIL"}, kind
    assert set(classes["typical"]) == {"PASS"}
    report = done.stdout.decode()
    for case in suite["cases"]:
        if case["class"] == "same-file-symbolic-link":
            section = report.split(case["name"] + " FAIL\n")[1].split("\n0")[0]
            assert "    input.txt changed: first difference at line 1, column 1\n" in section


def test_a_file_left_besides_is_named(tmp_path, suites):
    directory, suite = suites["dupargs"]
    mutant = write_mutant(tmp_path, FRAME.format(python=PYTHON, real=program("dupargs"),
                                                 before="open('junk.tmp', 'w').write('x')",
                                                 after=""))
    done = grade(directory, mutant, sandbox=False)
    assert set(verdicts(done.stdout).values()) == {"FAIL"}
    assert done.stdout.decode().count("    unexpected file junk.tmp\n") == len(suite["cases"])


@pytest.mark.parametrize("kind, outcome", [("zero-count", "processes are completed."),
                                           ("negative-count", "Unsafe state occurs.")])
def test_safechks_count_cases_answer_the_whole_dialogue(tmp_path, kind, outcome):
    """A count of no process, or fewer, still asks for the resource classes:
    the case answers them and expects the documented outcome, not the end of
    the input."""
    suite = make_suite(tmp_path / "safechk", "safechk", "counts", "--count", "3", "--class", kind)
    for case in suite["cases"]:
        directory = tmp_path / "safechk" / case["name"]
        answers = [int(word) for word in (directory / "answers").read_text().split()]
        assert (answers[0] == 0) == (kind == "zero-count") and answers[0] <= 0
        assert len(answers) == 2 + 2 * answers[1]
        assert (directory / "expected" / "status").read_text().strip() == "0"
        assert (directory / "expected" / "stdout").read_text().rstrip().endswith(outcome)
    done = grade(tmp_path / "safechk", program("safechk"), sandbox=False)
    assert done.returncode == 0, done.stdout.decode()


@pytest.mark.parametrize("program_name, source, kind", [
    ("agedpg", "agedpg_lru.py", "policy"),      # least recently used where FIFO is asked
    ("agedpg", "agedpg_page0.py", "page-zero"),  # frames that start as {0, 0, 0}
])
def test_a_classic_paging_bug_fails_every_case_of_its_class(tmp_path, program_name, source, kind):
    make_suite(tmp_path / "suite", program_name, "classic", "--count", "6", "--class", kind)
    student = write_mutant(tmp_path, "#!/usr/bin/python3\n" +
                           (Path(__file__).parent / "mutants" / source).read_text())
    done = grade(tmp_path / "suite", student)
    assert set(verdicts(done.stdout).values()) == {"FAIL"} and len(verdicts(done.stdout)) == 6


def test_late_arrivals_tell_waiting_from_arrival_from_waiting_from_time_0(tmp_path):
    suite = make_suite(tmp_path / "suite", "turnque", "classic", "--count", "4", "--class",
                       "late-arrivals")
    for case in suite["cases"]:
        words = (tmp_path / "suite" / case["name"] / "answers").read_text().split()
        arrivals = [int(words[2 + 3 * job]) for job in range(int(words[0]))]
        assert min(arrivals) >= 1, words

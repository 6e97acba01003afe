"""The keys of practice for the programs' own rules equal what the programs
themselves print when given the same problem."""
import re
import subprocess

import pytest

from harness import BIN, run as run_piped

SEEDS = ["1", "2", "3", "4", "5", "6"]


def run(name, answers):
    """The program's output for the answers, one a line."""
    return run_piped(name, "".join(f"{answer}\n" for answer in answers))


def reveal(topic, seed):
    done = subprocess.run([str(BIN / "osdemo-practice"), "--seed", seed, "--reveal", topic],
                          capture_output=True, text=True, timeout=30)
    assert done.returncode == 0, done.stderr
    given, rest = done.stdout.split("\nAnswers:\n")
    key = {}
    for line in rest.split("\n\n")[0].splitlines():
        cell, value = line.strip().split(": ", 1)
        key[cell] = value
    return given.splitlines(), key


def table(given, header):
    """The rows under a heading line of the given, split into words."""
    start = next(i for i, line in enumerate(given) if line.startswith(header))
    return [line.split() for line in given[start + 1:]]


def line_after(given, label):
    return next(line for line in given if line.startswith(label))[len(label):].strip(" .")


def waits(key, names):
    return [int(key[f"{name}, waiting time"]) for name in names]


@pytest.mark.parametrize("seed", SEEDS)
def test_inorder_and_slicer_keys(seed):
    for topic in ("inorder", "slicer"):
        given, key = reveal(topic, seed)
        jobs = table(given, "job  burst")
        answers = [len(jobs)] + [part for name, burst in jobs for part in (name, burst)]
        printed = run(topic, answers).text
        rows = re.findall(r"^\s*(P\d)\s+\d+\s+(-?\d+)\s*$", printed, re.M)
        assert len(rows) == len(jobs), topic
        assert [int(w) for _, w in rows] == waits(key, [n for n, _ in rows]), topic


@pytest.mark.parametrize("seed", SEEDS)
def test_burstord_keys(seed):
    given, key = reveal("burstord", seed)
    jobs = table(given, "job  burst")
    printed = run("burstord", [len(jobs)] + [burst for _, burst in jobs]).text
    rows = re.findall(r"^ +(\d+) +(\d+) +(\d+) +(\d+)$", printed, re.M)
    names = [cell.split(",")[0] for cell in key if cell.endswith("waiting time")][:len(jobs)]
    assert len(rows) == len(jobs)
    assert [int(r[3]) for r in rows] == waits(key, names)


@pytest.mark.parametrize("seed", SEEDS)
def test_turnque_keys(seed):
    given, key = reveal("turnque", seed)
    jobs = table(given, "job  arrival  burst")
    answers = [len(jobs)] + [" ".join(job) for job in jobs] + [line_after(given, "Quantum:")]
    printed = run("turnque", answers).text
    rows = re.findall(r"^\t(P\d)\t\d+\t\t\d+\t-?\d+\t(-?\d+)$", printed, re.M)
    assert len(rows) == len(jobs)
    assert [int(w) for _, w in rows] == waits(key, [n for n, _ in rows])


@pytest.mark.parametrize("seed", SEEDS)
def test_three_frame_programs_count_the_faults_of_the_key(seed):
    for topic in ("agedpg", "stalepg"):
        given, key = reveal(topic, seed)
        pages = line_after(given, "References:").split()
        printed = run(topic, [len(pages), " ".join(pages)]).text
        assert f"number of Page Faults={key['total, faults']}\n" in printed, topic


@pytest.mark.parametrize("seed", SEEDS)
def test_farsight_keys(seed):
    given, key = reveal("farsight", seed)
    pages = line_after(given, "References:").split()
    frames = line_after(given, "Frames:")
    printed = run("farsight", [len(pages), frames, " ".join(pages)]).text
    assert f" page fault ={int(key['total, faults'])}.000000" in printed


@pytest.mark.parametrize("seed", SEEDS)
def test_rarepg_frames_are_the_keys(seed):
    for topic in ("rarepg", "rarepg2"):
        given, key = reveal(topic, seed)
        pages = line_after(given, "References:").split()
        printed = run(topic, [len(pages), " ".join(pages), line_after(given, "Frames:")]).text
        rows = [" ".join(cell.strip("_").strip() or "-" for cell in row.split("|")[1:-1])
                for row in re.findall(r"\|_.*_\|", printed)]
        expected = [value for cell, value in key.items() if cell.endswith("frames")]
        assert len(rows) == len(pages) and rows == expected, topic


@pytest.mark.parametrize("seed", SEEDS)
def test_safechk_finishes_the_processes_of_the_key(seed):
    given, key = reveal("safechk", seed)
    free = line_after(given, "Free instances:").split()
    rows = table(given, "process  allocation  request")
    classes = len(free)
    answers = [len(rows), classes]
    for r in range(classes):
        existing = int(free[r]) + sum(int(row[1 + r]) for row in rows)
        answers += [existing, free[r]]
    answers += [" ".join(row[1:1 + classes]) for row in rows]
    answers += [" ".join(row[1 + classes:]) for row in rows]
    printed = run("safechk", answers).text
    finished = [f"P{n}" for n in re.findall(r"process (\d+) is satisfied", printed)]
    keyed = [v for cell, v in key.items() if cell.endswith("to finish, process") and v != "none"]
    assert finished == keyed and len(rows) >= 3
    assert ("processes are completed" in printed) == (key["the state, safe"] == "yes")


@pytest.mark.parametrize("seed", SEEDS)
def test_texttaly_counts_the_keys(tmp_path, seed):
    given, key = reveal("texttaly", seed)
    start = given.index("The text, <LF> marking each line feed:") + 1
    text = "".join(line[2:].replace("<LF>", "\n") for line in given[start:] if line)
    (tmp_path / "text.txt").write_text(text)
    printed = run_piped("texttaly", "text.txt\n", cwd=tmp_path).text
    assert printed.endswith(f"number of words : {key['the text, words']}\n"
                            f"number of lines : {key['the text, lines']}\n"
                            f"number of chars : {key['the text, chars']}")


def stored_source(given):
    """in.txt's bytes from the lines of the given that show it."""
    start = next(i for i, line in enumerate(given) if line.startswith("in.txt as stored")) + 1
    shown = "".join(line[2:].replace("(after the <^Z>) ", "") for line in given[start:] if line)
    for mark, byte in (("<CR>", "\r"), ("<LF>", "\n"), ("<^Z>", "\x1a")):
        shown = shown.replace(mark, byte)
    return shown.encode()


@pytest.mark.parametrize("seed", SEEDS)
def test_dupask_writes_the_bytes_of_the_key(tmp_path, seed):
    given, key = reveal("dupask", seed)
    (tmp_path / "in.txt").write_bytes(stored_source(given))
    assert run_piped("dupask", "in.txt\nout.txt\n\n", cwd=tmp_path).status == 0
    copy = (tmp_path / "out.txt").read_bytes()
    assert (len(copy), copy.count(b"\r")) == (int(key["out.txt, bytes"]),
                                              int(key["out.txt, carriage returns"]))


@pytest.mark.parametrize("seed", SEEDS + ["7", "8", "9", "10"])
def test_dupargs_writes_and_says_what_the_key_says(tmp_path, seed):
    given, key = reveal("dupargs", seed)
    (tmp_path / "in.txt").write_bytes(stored_source(given))
    args = line_after(given, "Command line:").split()[1:]
    done = run_piped("dupargs", "\n", args=args, cwd=tmp_path)
    assert done.text.strip() == key["the screen, message"]
    out = tmp_path / "out.txt"
    copy = out.read_bytes() if out.exists() else b""
    assert (len(copy), copy.count(b"\r")) == (int(key["out.txt, bytes"]),
                                              int(key["out.txt, carriage returns"]))

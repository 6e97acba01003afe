"""osdemo explain agrees with the program on every input of the committed
fuzz corpus (fuzz/corpus/): the program's output and status pass through
unchanged, and every figure the program prints is the one the explanation
works out. The inputs run in parallel, each in a directory of its own."""
import json
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

from descriptions import descriptions
from figures import explained, printed
from harness import BIN, ROOT

CORPUS = ROOT / "fuzz" / "corpus"
# The files a dialogue in the corpus names, as fuzz/run prepares them.
NAMED = ["in.txt", "src", "sample.txt", "docs/examples/sample.txt"]
SAMPLE = b"one two three\r\nfour five\r\n\r\nsix\x1a seven\r\n"


def runs(program):
    """(input, answers, arguments, contents of in.txt) for each corpus input:
    a dialogue's answers, or for the file utilities also a file's contents."""
    for path in sorted((CORPUS / program).glob("*")):
        data = path.read_bytes()
        names = data.split()[:2]
        # The real utilities run here, not shut in: only plain names of this directory.
        if program in ("texttaly", "dupask") and any(b"/" in n or n.startswith(b".")
                                                      for n in names):
            continue
        if program == "dupargs":  # its corpus is the source's contents
            yield path.name, b"", ["in.txt", "copy.txt"], data
        else:
            yield path.name, data, [], SAMPLE
    for path in sorted((CORPUS / f"{program}-file").glob("*")):
        answers = b"in.txt\n" if program == "texttaly" else b"in.txt\ncopy.txt\n"
        yield path.name, answers, [], path.read_bytes()


def prepared(base, contents):
    work = Path(tempfile.mkdtemp(dir=base))
    for name in NAMED:
        (work / name).parent.mkdir(parents=True, exist_ok=True)
        (work / name).write_bytes(SAMPLE)
    (work / "in.txt").write_bytes(contents)
    return work


def run(command, answers, cwd):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C", "HOME": str(cwd),
           "OSDEMO_SCREEN": "png:screen.png"}
    return subprocess.run(command, input=answers, cwd=cwd, capture_output=True, env=env,
                          timeout=120)


def compare(base, program, name, answers, args, contents):
    """What disagrees on one input; nothing when all agrees."""
    plain = run([str(BIN / program), *args], answers, prepared(base, contents))
    work = prepared(base, contents)
    done = run([str(BIN / "osdemo-explain"), "--json", "explain.json", program, *args], answers,
               work)
    if done.returncode != plain.returncode or not done.stdout.startswith(plain.stdout):
        return f"{name}: status {done.returncode} for {plain.returncode}, or other output " \
               f"({done.stderr[:200]!r})", 0
    explanation = json.loads((work / "explain.json").read_text())
    shown, worked_out = printed(program, plain.stdout), explained(program, explanation)
    for figure in shown.keys() & worked_out.keys():
        if shown[figure] != worked_out[figure]:
            return f"{name}: {figure} printed {shown[figure]}, explained {worked_out[figure]}", 0
    return None, len(shown.keys() & worked_out.keys())


@pytest.mark.parametrize("program", [d["program"] for d in descriptions()])
def test_explain_agrees_with_the_program_on_its_fuzz_corpus(tmp_path, program):
    inputs = list(runs(program))
    assert inputs, f"no corpus for {program}"
    workers = min(8, os.cpu_count() or 1)
    with ThreadPoolExecutor(workers) as pool:
        results = list(pool.map(lambda i: compare(tmp_path, program, *i), inputs))
    shutil.rmtree(tmp_path, ignore_errors=True)
    disagreements = [problem for problem, _ in results if problem]
    assert not disagreements, "\n".join(disagreements[:10])
    if any(d["figures"] for d in descriptions() if d["program"] == program):
        assert sum(compared for _, compared in results) > 0, "no figure was ever compared"

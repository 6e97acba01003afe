"""osdemo explain never disagrees with the program it explains: every case of
the seeded suites, run through osdemo-explain, keeps the program's standard
output and status byte for byte, and the JSON's figures equal the program's
own printed ones."""
import json
import re
import shutil
import subprocess
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

from harness import BIN
from tools import PROGRAMS, make_links, make_suite

SEEDS = ["1", "2", "explain"]
DIAGRAM_ENV = {"OSDEMO_SCREEN": "png:screen.png", "OSDEMO_TRACE": "trace"}


def explain(args, cwd, answers=b"", env=None):
    run_env = {"PATH": "/usr/bin:/bin", "LANG": "C", "HOME": str(cwd), **(env or {})}
    return subprocess.run([str(BIN / "osdemo-explain"), *args], input=answers, cwd=cwd,
                          capture_output=True, env=run_env, timeout=60)


def run_case(case, work, name):
    if (case / "files").is_dir():
        shutil.copytree(case / "files", work, dirs_exist_ok=True)
    make_links(case, work)
    args = (case / "args").read_text().splitlines() if (case / "args").is_file() else []
    env = DIAGRAM_ENV if name in ("flatcat", "usercat", "roottree") else {}
    done = explain(["--json", "explain.json", "--svg", "explain.svg", name, *args], work,
                   (case / "answers").read_bytes(), env)
    return done, args


def numbers(pattern, text):
    """Each match's groups, numbers as ints."""
    return [tuple(int(v) if re.fullmatch(r"-?\d+", v) else v for v in match.groups())
            for match in re.finditer(pattern, text, re.M)]


def figures(processes, *keys):
    return [tuple(p[k] for k in keys) for p in processes]


def check_schedule(name, out, schedule):
    processes = schedule["processes"]
    if name == "inorder":
        rows = numbers(r"^ *(\S+)\t +(-?\d+)\t   \t +(-?\d+)$", out)
        assert rows == figures(processes, "name", "burst", "waiting")
    elif name == "burstord":
        rows = numbers(r"^ +(-?\d+) +(-?\d+) +(-?\d+) +(-?\d+)$", out)
        starts = [s["start"] for s in schedule["segments"]]
        assert rows == [(p["burst"], st, p["finish"], p["waiting"])
                        for p, st in zip(processes, starts)]
    elif name == "slicer":
        rows = numbers(r"^ *(\S+)\t +(-?\d+)\t +(-?\d+)$", out)
        assert rows == figures(processes, "name", "burst", "waiting")
    else:
        rows = numbers(r"^\t(\S+)\t(-?\d+)\t\t(-?\d+)\t(-?\d+)\t(-?\d+)$", out)
        assert rows == figures(processes, "name", "arrival", "burst", "turnaround", "waiting")


def check_paging(name, out, paging):
    steps = paging["steps"]
    if name in ("agedpg", "stalepg"):
        assert numbers(r"number of Page Faults=(-?\d+)", out) == [(paging["faults"],)]
    elif name == "farsight":
        for frame in range(paging["frames"]):
            row = "".join(str(s["frames"][frame] or 0) for s in steps)
            assert re.search(rf"{re.escape(row)}$", out, re.M), (frame, row)
        assert f"page fault ={paging['faults']}.000000" in out
    else:
        drawn = re.findall(r"((?:\|_(?: |-?\d+)_)+)\|", out)
        shown = [[None if v == " " else int(v) for v in re.findall(r"\|_( |-?\d+)_", row)]
                 for row in drawn]
        assert shown == [s["frames"] for s in steps if s["frames"]]


def check_safety(out, safety):
    assert numbers(r"process (\d+) is satisfied", out) == [(p,) for p in safety["sequence"]]
    released = [int(v) for v in re.findall(r"a\[\d+\]=(-?\d+)", out)]
    assert released == [v for s in safety["steps"] if s["can_finish"] for v in s["work_after"]]
    assert ("processes are completed." in out) == safety["safe"]


def check_directory(work, directory):
    trace = (work / "trace").read_text().splitlines()
    names = [line[line.rindex(", ") + 2:-1] for line in trace if line.startswith("outtextxy")]
    def depth_first(node):
        return [node] + [part for child in node["children"] for part in depth_first(child)]

    parts = depth_first(directory)
    assert [p["name"] for p in parts if p["name"] not in ("Directory",)] == \
        [n for n in names if n not in ("Directory", "Files")]
    cells = [tuple(map(int, re.findall(r"-?\d+", line)))
             for line in trace if line.startswith(("bar(", "circle("))]
    drawn = " ".join(p["drawn"] for p in parts)
    for cell in cells:
        if len(cell) == 4:
            assert f"from ({cell[0]}, {cell[1]}) to ({cell[2]}, {cell[3]})" in drawn
        else:
            assert f"at ({cell[0]}, {cell[1]})" in drawn


def check_copy(name, case, work, args, out, copy):
    if name == "texttaly":
        return
    answers = (case / "answers").read_text(errors="replace").split()
    destination = args[1] if name == "dupargs" and len(args) == 2 else \
        answers[1] if len(answers) > 1 else None
    expected = case / "expected" / (destination or "-")
    if destination and expected.is_file():
        assert copy["bytes_written"] == len(expected.read_bytes())
    if name == "dupargs":
        assert copy["outcome"] in out.split("\n")[-1] or copy["outcome"].startswith("invalid")


def check_figures(name, case, work, args, out, explanation):
    if "stopped" in explanation:
        return
    if "schedule" in explanation:
        check_schedule(name, out, explanation["schedule"])
    elif "paging" in explanation:
        check_paging(name, out, explanation["paging"])
    elif "safety" in explanation:
        check_safety(out, explanation["safety"])
    elif "text" in explanation:
        text = explanation["text"]
        for key, label in (("words", "words"), ("lines", "lines"), ("chars", "chars")):
            assert f"number of {label} : {text[key]}" in out
    elif "directory" in explanation:
        check_directory(work, explanation["directory"])
    if "copy" in explanation:
        check_copy(name, case, work, args, out, explanation["copy"])


@pytest.mark.parametrize("name", PROGRAMS)
def test_explanations_agree_with_the_program_on_every_case(tmp_path, name):
    for seed in SEEDS:
        suite = make_suite(tmp_path / seed, name, seed)
        for entry in suite["cases"]:
            case = tmp_path / seed / entry["name"]
            work = tmp_path / "work" / seed / entry["name"]
            work.mkdir(parents=True)
            done, args = run_case(case, work, name)
            expected = (case / "expected" / "stdout").read_bytes()
            label = f"{seed}/{entry['name']}"
            assert done.stdout[:len(expected)] == expected, label
            assert done.returncode == int((case / "expected" / "status").read_text()), label
            explanation = json.loads((work / "explain.json").read_text())
            assert explanation["program"] == name
            svg = ElementTree.parse(work / "explain.svg").getroot()
            assert svg.tag == "{http://www.w3.org/2000/svg}svg", label
            rest = done.stdout[len(expected):]
            if explanation["steps"]:
                assert rest.startswith(b"\n") and b"How " + name.encode() + b" ran" in rest, label
            out = expected.decode("latin-1")
            try:
                check_figures(name, case, work, args, out, explanation)
            except AssertionError as error:
                raise AssertionError(f"{label}: {error}") from error

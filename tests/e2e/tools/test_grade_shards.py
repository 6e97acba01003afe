"""osdemo-grade --shard K/N and --merge: a class graded in shares, on as many
machines as there are, joined into exactly the results of one run."""
import json
import shutil

import pytest

from harness import program
from tools import make_suite, sandbox_flags, sanitized, shared_directory, tool

IDS = ["ann", "bo", "cy", "di", "ed", "flo", "gus", "hal", "ida"]


@pytest.fixture(scope="module")
def course():
    root = shared_directory()
    make_suite(root / "suite", "inorder", "shards", "--count", "3")
    submissions = root / "students"
    submissions.mkdir()
    for number, name in enumerate(IDS[:-1] + ["zoe"]):
        (submissions / name).mkdir()
        (submissions / name).chmod(0o755)
        target = submissions / name / "inorder"
        if number % 3 == 2:
            target.write_text("#!/bin/sh\necho 'enter no of processes:'\n")
            target.chmod(0o755)
        else:
            shutil.copy(program("inorder"), target)
    (root / "roster.csv").write_text("\n".join(IDS) + "\n")
    return root


def grade_class(course, out, *options):
    memory = ["--memory", "0"] if sanitized("inorder") else []
    return tool("osdemo-grade", course / "suite", "--class", course / "students", "--roster",
                course / "roster.csv", *memory, *sandbox_flags(), *options, "--", "inorder",
                cwd=out)


def outputs(name):
    return ["--csv", f"{name}.csv", "--json", f"{name}.json", "--html", f"{name}.html"]


def test_the_merged_shards_are_the_class_graded_at_once(course, tmp_path):
    whole = grade_class(course, tmp_path, *outputs("whole"))
    assert whole.returncode == 1, whole.stderr
    graded = []
    for index in range(1, 5):
        part = grade_class(course, tmp_path, "--shard", f"{index}/4", "--json", f"part{index}.json")
        assert part.returncode in (0, 1) and part.stderr == b"", part.stderr
        graded += [line.split()[0] for line in part.stdout.decode().splitlines()[:-1]]
    assert sorted(graded) == sorted(IDS + ["zoe"])  # each student in one share
    parts = [f"part{index}.json" for index in (3, 1, 4, 2)]  # in any order
    merged = tool("osdemo-grade", "--merge", *parts, *outputs("merged"), cwd=tmp_path)
    assert (merged.returncode, merged.stderr) == (1, b"")
    assert merged.stdout == whole.stdout
    for extension in ("csv", "json", "html"):
        assert (tmp_path / f"merged.{extension}").read_bytes() == \
            (tmp_path / f"whole.{extension}").read_bytes(), extension


def test_a_students_share_does_not_depend_on_the_others(course, tmp_path):
    shares = {}
    for index in (1, 2):
        done = grade_class(course, tmp_path, "--shard", f"{index}/2", "--json", f"p{index}.json")
        part = json.loads((tmp_path / f"p{index}.json").read_text())
        assert part["shard"] == {"share": f"{index}/2", "students": len(IDS) + 1,
                                 "visibility": "after_published"}
        shares.update({student["student"]: index for student in part["students"]})
        assert done.returncode in (0, 1)
    (tmp_path / "few.csv").write_text("hal\nann\n")
    few = tool("osdemo-grade", course / "suite", "--class", course / "students", "--roster",
               tmp_path / "few.csv", *sandbox_flags(), "--shard", f"{shares['ann']}/2", "--json",
               tmp_path / "few.json", "--", "inorder")
    assert few.returncode in (0, 1)
    assert "ann" in [s["student"] for s in json.loads((tmp_path / "few.json").read_text())["students"]]


@pytest.fixture(scope="module")
def some_parts(course, tmp_path_factory):
    out = tmp_path_factory.mktemp("parts")
    grade_class(course, out, "--json", "whole.json")
    for index in (1, 2):
        grade_class(course, out, "--shard", f"{index}/2", "--json", f"p{index}.json")
    grade_class(course, out, "--shard", "2/3", "--json", "other.json")
    return out


@pytest.mark.parametrize("parts, message", [
    (["p1.json", "p1.json"], "p1.json: shard 1/2 is given twice"),
    (["p1.json"], "shard 2/2 is missing"),
    (["whole.json", "p1.json"], "whole.json: not a part of a sharded grading (key 'shard' not found)"),
    (["p1.json", "other.json"], "other.json: a part of another grading (its suite, class or number "
                                "of shards differs)"),
])
def test_parts_that_do_not_make_the_class_are_refused(some_parts, parts, message):
    done = tool("osdemo-grade", "--merge", *parts, "--csv", "out.csv", cwd=some_parts)
    assert (done.returncode, done.stdout, done.stderr.decode()) == (2, b"", f"osdemo-grade: {message}\n")
    assert not (some_parts / "out.csv").exists()


@pytest.mark.parametrize("shard", ["0/4", "5/4", "1/0", "x/4", "1/4/2", "-1/4", "1 /4", "2"])
def test_a_shard_is_k_of_n(course, tmp_path, shard):
    done = grade_class(course, tmp_path, "--shard", shard, "--json", "p.json")
    assert (done.returncode, done.stdout) == (2, b"")
    assert done.stderr.decode() == \
        f"osdemo-grade: a shard is K/N, 1 <= K <= N <= 100000 (got {shard})\n"

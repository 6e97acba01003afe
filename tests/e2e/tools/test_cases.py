"""osdemo-cases: seeded suites, the same bytes every time, every class."""
import hashlib
import json
from pathlib import Path

import pytest

from tools import PROGRAMS, make_suite, tool


def tree_bytes(root, generated_only=False):
    """Every file under root by relative path; optionally without expected/."""
    files = {}
    for path in sorted(Path(root).rglob("*")):
        relative = path.relative_to(root).as_posix()
        if path.is_file() and not (generated_only and "/expected/" in f"/{relative}"):
            files[relative] = path.read_bytes()
    return files


def test_the_same_seed_gives_the_same_bytes(tmp_path):
    for name in ("dupask", "flatcat", "safechk"):
        make_suite(tmp_path / f"{name}-1", name, "alice")
        make_suite(tmp_path / f"{name}-2", name, "alice")
        assert tree_bytes(tmp_path / f"{name}-1") == tree_bytes(tmp_path / f"{name}-2")
    make_suite(tmp_path / "bob", "safechk", "bob")
    assert tree_bytes(tmp_path / "bob") != tree_bytes(tmp_path / "safechk-1")


def test_a_change_of_the_generator_is_noticed(tmp_path):
    # The digest of the cases (answers, args, files and suite.json) of three suites.
    digest = hashlib.sha256()
    for name in ("turnque", "rarepg", "dupargs"):
        make_suite(tmp_path / name, name, "pinned", "--count", "12")
        for relative, data in tree_bytes(tmp_path / name, generated_only=True).items():
            digest.update(f"{name}/{relative}\0{len(data)}\0".encode() + data)
    assert digest.hexdigest() == "b4ea7d7bee5ed812e92ede1233b7121d161fbb1aa0b1a9a95be30e25e6793c99"


def test_a_case_does_not_change_with_the_count(tmp_path):
    make_suite(tmp_path / "few", "inorder", "carol", "--count", "3")
    make_suite(tmp_path / "many", "inorder", "carol", "--count", "20")
    few, many = tree_bytes(tmp_path / "few"), tree_bytes(tmp_path / "many")
    shared = [path for path in few if path != "suite.json"]
    assert shared and all(few[path] == many[path] for path in shared)


@pytest.mark.parametrize("name", PROGRAMS)
def test_every_class_appears_and_the_layout_holds(tmp_path, name):
    listed = tool("osdemo-cases", name, "--classes")
    assert listed.returncode == 0
    classes = [line.split()[0] for line in listed.stdout.decode().splitlines()]
    assert len(classes) >= 8 and len(set(classes)) == len(classes)

    suite = make_suite(tmp_path / name, name, "layout", "--count", str(len(classes)))
    assert suite["program"] == name and suite["seed"] == "layout"
    assert sorted(case["class"] for case in suite["cases"]) == sorted(classes)
    for case in suite["cases"]:
        directory = tmp_path / name / case["name"]
        assert case["name"].endswith(case["class"]) and case["description"]
        status = (directory / "expected" / "status").read_text()
        assert status.strip().lstrip("-").isdigit() and status == status.strip() + "\n"
        assert (directory / "expected" / "stdout").is_file()
        assert (directory / "answers").is_file()
        assert (directory / "args").is_file() == (name == "dupargs")
        # Classes that promise a status keep it.
        summary = next(line for line in listed.stdout.decode().splitlines()
                       if line.split()[0] == case["class"])
        for promised in ("status 1", "status 2"):
            if promised in summary:
                assert status.strip() == promised[-1], (case, summary)


def test_one_class_alone(tmp_path):
    suite = make_suite(tmp_path / "s", "safechk", "dave", "--class", "one-short", "--count", "5")
    assert [case["class"] for case in suite["cases"]] == ["one-short"] * 5
    for case in suite["cases"]:
        assert b"Unsafe state occurs." in (tmp_path / "s" / case["name"] / "expected" / "stdout").read_bytes()


def test_the_copiers_expect_the_file_they_write(tmp_path):
    make_suite(tmp_path / "s", "dupargs", "erin", "--class", "crlf")
    case = tmp_path / "s" / "001-crlf"
    assert (case / "args").read_text() == "input.txt\ncopy.txt\n"
    source = (case / "files" / "input.txt").read_bytes()
    assert b"\r\n" in source
    assert (case / "expected" / "copy.txt").read_bytes() == source  # CR dropped, then written back


def test_the_diagrams_expect_their_trace(tmp_path):
    suite = make_suite(tmp_path / "s", "roottree", "fay", "--class", "capacity")
    assert suite["environment"] == {"OSDEMO_SCREEN": "png:screen.png", "OSDEMO_TRACE": "trace"}
    expected = tmp_path / "s" / "001-capacity" / "expected"
    assert sorted(p.name for p in expected.iterdir()) == ["status", "stdout", "trace"]
    trace = (expected / "trace").read_text().splitlines()
    assert trace[0] == "initgraph" and trace.count("circle(64, 350, 25)") == 1


@pytest.mark.parametrize("args, message", [
    (["nosuch", "--seed", "1"], b"no program named nosuch"),
    (["inorder"], b"--seed is required"),
    (["inorder", "--seed", "1", "--class", "nosuch"], b"no class nosuch of inorder"),
    (["inorder", "--seed", "1", "--count", "0"], b"--count"),
    (["inorder", "--seed", "1", "--bogus"], b"--bogus"),
])
def test_usage_errors_are_one_line(tmp_path, args, message):
    done = tool("osdemo-cases", *args, cwd=tmp_path)
    assert done.returncode == 2
    assert message in done.stderr and done.stderr.count(b"\n") == 1
    assert list(tmp_path.iterdir()) == []


def test_an_existing_suite_is_never_overwritten(tmp_path):
    (tmp_path / "s").mkdir()
    (tmp_path / "s" / "mine").write_text("kept")
    done = tool("osdemo-cases", "inorder", "--seed", "1", "--out", tmp_path / "s")
    assert done.returncode == 2 and b"already exists" in done.stderr
    assert [p.name for p in (tmp_path / "s").iterdir()] == ["mine"]
    assert sorted(p.name for p in tmp_path.iterdir()) == ["s"]  # no partial suite left


@pytest.mark.parametrize("count, summary", [
    ("1", b"1 case of inorder in s\n"),
    ("2", b"2 cases of inorder in s\n"),
])
def test_the_summary_line_counts_the_cases(tmp_path, count, summary):
    done = tool("osdemo-cases", "inorder", "--seed", "1", "--count", count, "--out", "s",
                cwd=tmp_path)
    assert (done.returncode, done.stdout, done.stderr) == (0, summary, b"")


def test_the_default_directory(tmp_path):
    done = tool("osdemo-cases", "agedpg", "--seed", "1", cwd=tmp_path)
    assert done.returncode == 0
    assert json.loads((tmp_path / "cases" / "agedpg" / "suite.json").read_text())["program"] == "agedpg"

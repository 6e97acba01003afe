"""Every answer file in docs/examples runs through its program and ends normally."""
import subprocess

import pytest

from harness import ROOT, run

EXAMPLES = ROOT / "docs" / "examples"
ANSWER_FILES = sorted(p for p in EXAMPLES.glob("*.txt") if p.name != "sample.txt")
NAMES = ["inorder", "burstord", "slicer", "turnque", "agedpg", "stalepg", "farsight", "rarepg",
         "rarepg2", "safechk", "texttaly", "dupask", "dupargs", "flatcat", "usercat", "roottree"]


def program_of(answer_file):
    return answer_file.stem.split("-")[0]


@pytest.fixture
def clone_root(tmp_path):
    """A directory where docs/examples/... names the examples, as in the clone's root."""
    (tmp_path / "docs").symlink_to(ROOT / "docs")
    return tmp_path


def test_every_program_has_an_example():
    shown = {program_of(p) for p in ANSWER_FILES} | {"dupargs"}
    assert shown == set(NAMES)
    assert (EXAMPLES / "dupargs.args").exists()


@pytest.mark.parametrize("answer_file", ANSWER_FILES, ids=lambda p: p.stem)
def test_example_runs(clone_root, answer_file):
    done = run(program_of(answer_file), answer_file.read_bytes(), cwd=clone_root,
               env={"OSDEMO_SCREEN": f"png:{clone_root / 'screen.png'}"})
    assert (done.status, done.error) == (0, "")


@pytest.mark.parametrize("answer_file, ending", [
    ("inorder.txt", "total waiting time=13\n avg waiting time=4.333333"),
    ("agedpg.txt", "number of Page Faults=15\npage fault ratio is =0.750000"),
    ("stalepg.txt", "number of Page Faults=4\npage fault ratio is =0.666667"),
    ("safechk.txt", "processes are completed.\n"),
    ("safechk-unsafe.txt", "Unsafe state occurs.\n"),
    ("turnque-idle.txt", "Average tat is 2.500000\n average waiting time is 0.000000"),
    ("texttaly.txt", "number of words : 30\nnumber of lines : 4\nnumber of chars : 136"),
])
def test_example_shows_what_its_readme_says(clone_root, answer_file, ending):
    done = run(program_of(EXAMPLES / answer_file), (EXAMPLES / answer_file).read_bytes(),
               cwd=clone_root)
    assert done.text.endswith(ending)


def test_sample_text_has_cr_lf_lines():
    lines = (EXAMPLES / "sample.txt").read_bytes().split(b"\n")
    assert lines[-1] == b"" and all(line.endswith(b"\r") for line in lines[:-1])


def test_copiers_write_into_the_current_directory(clone_root):
    sample = (EXAMPLES / "sample.txt").read_bytes()
    asked = run("dupask", (EXAMPLES / "dupask.txt").read_bytes(), cwd=clone_root)
    assert asked.status == 0
    text = sample.replace(b"\r", b"")
    twice = b"".join(b"\r\n\r\n" if byte == 10 else bytes([byte, byte]) for byte in text)
    assert (clone_root / "sample-twice.txt").read_bytes() == twice
    args = (EXAMPLES / "dupargs.args").read_text().split("\n")[:2]
    copied = run("dupargs", args=args, cwd=clone_root)
    assert (copied.status, copied.text) == (0, "success")
    assert (clone_root / args[1]).read_bytes() == sample


def things_to_try():
    """The commands of the README's "Things to try", one a line."""
    readme = (ROOT / "README.md").read_text()
    section = readme.split("## Things to try\n", 1)[1].split("\n## ", 1)[0]
    block = section.split("```sh\n", 1)[1].split("```", 1)[0]
    return block.splitlines()


def untracked_files():
    return subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=all"],
                          capture_output=True, text=True, check=True).stdout.splitlines()


@pytest.mark.skipif(not (ROOT / ".git").exists(), reason="not a clone")
def test_things_to_try_in_the_readme_leave_the_clone_as_it_was(tmp_path):
    before = untracked_files()
    for command in things_to_try():
        done = subprocess.run(["bash", "-c", command.replace("/tmp/", f"{tmp_path}/")], cwd=ROOT,
                              capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
        assert (command, done.returncode, done.stderr) == (command, 0, b"")
    assert untracked_files() == before
    assert (tmp_path / "copy.txt").exists() and (tmp_path / "usercat.png").exists()

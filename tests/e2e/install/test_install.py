"""The installed tree: one command on PATH, the programs under libexec/osdemo,
manual pages, completion and documentation beside them."""
import gzip
import os
import shlex
import shutil
import subprocess

import pytest

from harness import BIN, ROOT

NAMES = ["inorder", "burstord", "slicer", "turnque", "agedpg", "stalepg", "farsight", "rarepg",
         "rarepg2", "safechk", "texttaly", "dupask", "dupargs", "flatcat", "usercat", "roottree"]
MAN = ROOT / "man"


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    """The build under test installed, then moved: nothing may point back at the clone."""
    installed = tmp_path_factory.mktemp("install") / "staging"
    subprocess.run(["cmake", "--install", str(BIN.parent), "--prefix", str(installed)],
                   check=True, capture_output=True, timeout=120)
    moved = installed.parent / "moved"
    installed.rename(moved)
    return moved


def installed_files(prefix):
    return {str(p.relative_to(prefix)) for p in prefix.rglob("*") if p.is_file()}


def test_only_osdemo_is_on_path(prefix):
    assert os.listdir(prefix / "bin") == ["osdemo"]
    assert {f"libexec/osdemo/{name}" for name in NAMES} <= installed_files(prefix)


def test_no_file_of_the_debian_tools_is_installed(prefix):
    assert [f for f in installed_files(prefix) if "lintian" in f] == []


def test_every_manual_page_and_the_documentation_are_installed(prefix):
    pages = {f"share/man/man1/{p.name}.gz" for p in MAN.glob("*.1")}
    docs = {"README.md", "LICENSE", "copyright", "changelog.gz", "docs/schedulers.md",
            "docs/paging.md", "docs/files.md", "docs/diagrams.md", "docs/flatcat.png",
            "docs/examples/inorder.txt", "docs/examples/sample.txt", "docs/examples/README.md"}
    expected = pages | {f"share/doc/osdemo/{d}" for d in docs}
    expected.add("share/bash-completion/completions/osdemo")
    assert expected <= installed_files(prefix)
    page = prefix / "share/man/man1/osdemo-inorder.1.gz"
    assert gzip.decompress(page.read_bytes()) == (MAN / "osdemo-inorder.1").read_bytes()


def test_installed_osdemo_runs_a_program_in_the_callers_directory(prefix, tmp_path):
    (tmp_path / "notes.txt").write_bytes(b"one two\r\n")
    osdemo = str(prefix / "bin" / "osdemo")
    done = subprocess.run([osdemo, "texttaly"], input=b"notes.txt\n", capture_output=True,
                          cwd=tmp_path, timeout=30)
    assert (done.returncode, done.stderr) == (0, b"")
    assert done.stdout.endswith(b"number of words : 2\nnumber of lines : 1\nnumber of chars : 6")
    inorder = subprocess.run([osdemo, "inorder"], capture_output=True, cwd=tmp_path, timeout=30,
                             input=(ROOT / "docs/examples/inorder.txt").read_bytes())
    assert inorder.stdout.endswith(b"total waiting time=13\n avg waiting time=4.333333")


@pytest.mark.parametrize("args, status, stdout_start, stderr", [
    (["--version"], 0, "osdemo 1.0.0\n", ""),
    (["list"], 0, "inorder   first-come-first-served", ""),
    (["--help"], 0, "usage: osdemo ", ""),
    (["-v"], 0, "osdemo 1.0.0\n", ""),
    (["help"], 0, "usage: osdemo ", ""),
    (["test"], 2, "", "osdemo: osdemo test works in a clone of the source, as ./osdemo test there\n"),
    (["fuzz", "5"], 2, "", "osdemo: osdemo fuzz works in a clone of the source, as ./osdemo fuzz there\n"),
    (["web"], 2, "", "osdemo: osdemo web works in a clone of the source, as ./osdemo web there\n"),
    (["stalpg"], 2, "", "osdemo: no program named 'stalpg'; did you mean stalepg?"),
    (["cases"], 1, "", "osdemo: the cases tool is not part of this build"),
])
def test_installed_front_door_commands(prefix, args, status, stdout_start, stderr):
    if args == ["cases"] and (prefix / "libexec/osdemo/osdemo-cases").exists():
        pytest.skip("this build has the cases tool")
    done = subprocess.run([str(prefix / "bin" / "osdemo"), *args], capture_output=True,
                          text=True, timeout=30)
    assert done.returncode == status
    assert done.stdout.startswith(stdout_start) and done.stderr.startswith(stderr)


@pytest.mark.parametrize("name", NAMES)
def test_the_run_each_program_summary_suggests_works_as_printed(prefix, tmp_path, name):
    env = dict(os.environ, PATH=f"{prefix}/bin:{os.environ['PATH']}")
    env.pop("OSDEMO_SCREEN", None)
    summary = subprocess.run(["osdemo", name, "--help"], capture_output=True, text=True,
                             env=env, timeout=30)
    assert (summary.returncode, summary.stderr) == (0, "")
    clone = subprocess.run([str(ROOT / "osdemo"), name, "--help"], capture_output=True, text=True)
    # In a clone the command is typed ./osdemo.
    assert clone.stdout.replace(" ./osdemo ", " osdemo ") == summary.stdout
    [command] = [line[len("Try:  "):] for line in summary.stdout.splitlines()
                 if line.startswith("Try:  ")]
    done = subprocess.run(["bash", "-c", command], capture_output=True, cwd=tmp_path, env=env,
                          stdin=subprocess.DEVNULL, timeout=30)
    assert (done.returncode, done.stderr) == (0, b"")


def test_installed_list_matches_the_clones():
    clone = subprocess.run([str(ROOT / "osdemo"), "list"], capture_output=True, text=True)
    assert [line.split()[0] for line in clone.stdout.splitlines()] == NAMES


def test_every_program_has_a_manual_page():
    pages = {p.stem for p in MAN.glob("*.1")}
    assert {"osdemo"} | {f"osdemo-{name}" for name in NAMES} <= pages


def is_release_build():
    cache = BIN.parent / "CMakeCache.txt"
    return cache.exists() and "CMAKE_BUILD_TYPE:STRING=Release\n" in cache.read_text()


HARDENING = ["Position Independent Executable", "Stack protected", "Fortify Source functions",
             "Read-only relocations", "Immediate binding"]


# Debian 12's own C start files carry no control-flow-protection note, so no
# program linked there can show one: that check alone is left out.
@pytest.mark.skipif(shutil.which("hardening-check") is None or not is_release_build(),
                    reason="needs hardening-check (devscripts) and a release build")
def test_every_installed_program_is_hardened(prefix):
    binaries = sorted((prefix / "libexec/osdemo").iterdir())
    done = subprocess.run(["hardening-check", "--nocfprotection", *map(str, binaries)],
                          capture_output=True, text=True, timeout=120)
    checks = [line.strip().split(": ", 1) for line in done.stdout.splitlines()
              if line.startswith(" ")]
    hardened = [name for name, verdict in checks if name in HARDENING and verdict.startswith("yes")]
    assert done.returncode == 0
    assert sorted(hardened) == sorted(HARDENING * len(binaries))


@pytest.mark.skipif(shutil.which("mandoc") is None, reason="mandoc is not installed")
def test_manual_pages_lint_clean():
    done = subprocess.run(["mandoc", "-T", "lint", "-W", "warning",
                           *sorted(str(p) for p in MAN.glob("*.1"))],
                          capture_output=True, text=True)
    assert (done.returncode, done.stdout + done.stderr) == (0, "")


@pytest.mark.skipif(shutil.which("shellcheck") is None, reason="shellcheck is not installed")
def test_front_doors_and_completion_lint_clean(prefix):
    scripts = [ROOT / "osdemo", ROOT / "frontdoor/common.bash", ROOT / "frontdoor/summaries.bash",
               ROOT / ".ci/run",
               prefix / "bin/osdemo", prefix / "share/bash-completion/completions/osdemo"]
    done = subprocess.run(["shellcheck", "-x", "-s", "bash", *map(str, scripts)],
                          capture_output=True, text=True, cwd=ROOT)
    assert (done.returncode, done.stdout) == (0, "")


@pytest.mark.parametrize("line, expected", [
    ("osdemo in", ["inorder"]),
    ("osdemo rare", ["rarepg", "rarepg2"]),
    ("osdemo l", ["list"]),
    ("osdemo dupargs sam", ["sample.txt"]),
    ("osdemo inorder sam", []),
    ("osdemo inorder < sam", ["sample.txt"]),
    ("osdemo texttaly > sam", ["sample.txt"]),
    ("osdemo cases s", ["safechk", "slicer", "stalepg"]),
    ("osdemo cases inorder --out sam", ["sample.txt"]),
    ("osdemo explain --a", ["--ascii"]),
    ("osdemo explain sa", ["safechk"]),
    ("osdemo explain --svg sam", ["sample.txt"]),
    ("osdemo t", ["texttaly", "turnque"]),  # test, fuzz and web work in a clone only
    ("osdemo f", ["farsight", "flatcat"]),
    ("osdemo w", []),
    ("osdemo practice paging:l", ["paging:lfu", "paging:lru"]),
    ("osdemo practice saf", ["safechk"]),
    ("osdemo compare d", ["deadlock", "disk"]),
    ("osdemo compare paging --json sam", ["sample.txt"]),
    ("osdemo compare sched --policies s", ["sjf", "srtf", "stride"]),
    ("osdemo compare disk --policies c", ["clook", "cscan"]),
    ("osdemo compare disk --di", ["--direction"]),
    ("osdemo grade suite -- sam", ["sample.txt"]),
    ("osdemo grade suite -- ", ["sample.txt"]),
    ("osdemo -", ["--help", "--version", "-h", "-v"]),
])
def test_completion(prefix, tmp_path, line, expected):
    (tmp_path / "sample.txt").write_text("x\n")
    words = line.split(" ")
    script = (f"source {prefix}/share/bash-completion/completions/osdemo\n"
              f"COMP_WORDS=({' '.join(map(shlex.quote, words))}); COMP_CWORD={len(words) - 1}\n"
              '_osdemo; printf "%s\\n" "${COMPREPLY[@]}"\n')
    env = dict(os.environ, PATH=f"{prefix}/bin:{os.environ['PATH']}")
    done = subprocess.run(["bash", "-c", script], capture_output=True, text=True, cwd=tmp_path,
                          env=env, timeout=30)
    assert sorted(w for w in done.stdout.splitlines() if w) == expected

import glob
import os
import shutil
import subprocess

import pytest

from harness import ROOT

OSDEMO = str(ROOT / "osdemo")
NAMES = ["inorder", "burstord", "slicer", "turnque", "agedpg", "stalepg", "farsight", "rarepg",
         "rarepg2", "safechk", "texttaly", "dupask", "dupargs", "flatcat", "usercat", "roottree"]


def osdemo(*args, answers=b""):
    return subprocess.run([OSDEMO, *args], input=answers, capture_output=True, timeout=300)


def test_named_program_output_holds_the_program_alone():
    done = osdemo("inorder", answers=b"3\nP1 5\nP2 3\nP3 8\n")
    assert done.returncode == 0
    assert done.stdout.startswith(b"enter no of processes:enter process1 name: ")
    assert done.stdout.endswith(b"total waiting time=13\n avg waiting time=4.333333")


def test_list_shows_all_sixteen_and_runs_the_choice():
    done = osdemo(answers=b"1\n1\nA 7\n")
    lines = done.stdout.decode().splitlines()
    listed = [line.split()[1] for line in lines[1:17]]
    assert listed == NAMES
    assert lines[17].startswith("choose a program (number or name): enter no of processes:")
    assert done.stdout.endswith(b" avg waiting time=0.000000")
    assert done.returncode == 0


def test_menu_lines_fit_an_80_column_terminal():
    lines = osdemo().stdout.decode().splitlines()
    assert len(lines) == 18
    assert max(len(line) for line in lines) <= 80


@pytest.mark.parametrize("args, answers, message, status", [
    (["nosuch"], b"", "osdemo: no program named 'nosuch'", 2),
    ([], b"", "osdemo: no program chosen", 2),
    ([], b"99\n", "osdemo: no program named '99'", 2),
    ([], b"stalpg\n", "osdemo: no program named 'stalpg'; did you mean stalepg?\n", 2),
])
def test_usage_errors(args, answers, message, status):
    done = osdemo(*args, answers=answers)
    assert message in done.stderr.decode()
    assert done.returncode == status


def test_status_of_the_program_is_passed_on():
    done = osdemo("inorder", answers=b"0\n")
    assert done.returncode == 1
    assert b"inorder: the number of processes must not be 0" in done.stderr


def front_door_copy(tmp_path, cmake_lists=None):
    """A clone holding only the front door (and a CMakeLists.txt): nothing to build from."""
    clone = tmp_path / "clone"
    shutil.copytree(ROOT / "frontdoor", clone / "frontdoor")
    shutil.copy(ROOT / "osdemo", clone / "osdemo")
    shutil.copy(ROOT / "CMakePresets.json", clone / "CMakePresets.json")
    (clone / "CMakeLists.txt").write_text(cmake_lists or (ROOT / "CMakeLists.txt").read_text())
    return clone


def without_programs():
    return {k: v for k, v in os.environ.items() if k != "OSDEMO_BIN"}


@pytest.mark.parametrize("args, status, stdout, stderr", [
    (["nosuch"], 2, "", "osdemo: no program named 'nosuch' (osdemo list shows them)\n"),
    (["--version"], 0, "osdemo 1.0.0\n", ""),
    (["-v"], 0, "osdemo 1.0.0\n", ""),
    (["stalpg"], 2, "",
     "osdemo: no program named 'stalpg'; did you mean stalepg? (osdemo list shows them)\n"),
    (["rarepg3", "x"], 2, "",
     "osdemo: no program named 'rarepg3'; did you mean rarepg? (osdemo list shows them)\n"),
    (["tset"], 2, "", "osdemo: no program named 'tset'; did you mean test? (osdemo list shows them)\n"),
    (["test", "fast"], 2, "", "osdemo: no test preset named 'fast' (release, debug or sanitize)\n"),
    (["bad\x1b[2J"], 2, "", "osdemo: no program named 'bad\\x1B[2J' (osdemo list shows them)\n"),
])
def test_answers_at_once_without_building(tmp_path, args, status, stdout, stderr):
    clone = front_door_copy(tmp_path)
    done = subprocess.run([str(clone / "osdemo"), *args], capture_output=True, text=True,
                          env=without_programs(), cwd=tmp_path, timeout=30)
    assert (done.returncode, done.stdout, done.stderr) == (status, stdout, stderr)
    assert not (clone / "build").exists()


def test_help_and_list_answer_at_once(tmp_path):
    clone = front_door_copy(tmp_path)
    answers = {}
    for command in ("--help", "-h", "help", "list"):
        done = subprocess.run([str(clone / "osdemo"), command], capture_output=True, text=True,
                              env=without_programs(), timeout=30)
        assert (done.returncode, done.stderr) == (0, "")
        answers[command] = done.stdout
    assert not (clone / "build").exists()
    assert [line.split()[0] for line in answers["list"].splitlines()] == NAMES
    commands = {line.split()[1] for line in answers["--help"].splitlines()[:-1]}
    assert {"list", "test", "cases", "grade", "fuzz", "web", "--version", "--help"} <= commands
    assert answers["-h"] == answers["help"] == answers["--help"]


@pytest.mark.parametrize("name", NAMES)
@pytest.mark.parametrize("option", ["--help", "-h"])
def test_a_programs_help_is_its_summary_without_starting_it(tmp_path, name, option):
    clone = front_door_copy(tmp_path)
    done = subprocess.run([str(clone / "osdemo"), name, option], capture_output=True, text=True,
                          env=without_programs(), stdin=subprocess.DEVNULL, timeout=30)
    assert (done.returncode, done.stderr) == (0, "")
    lines = done.stdout.splitlines()
    assert lines[0].startswith(f"{name}: ")
    assert any(line.startswith("Dialogue: ") or line.startswith("Usage: ") for line in lines)
    assert any(line.startswith("Try:  ") and f" ./osdemo {name}" in line for line in lines)
    assert lines[-1] == f"More: man osdemo-{name}"
    assert not (clone / "build").exists()


def test_help_is_passed_on_beside_other_arguments(tmp_path):
    (tmp_path / "a.txt").write_bytes(b"x\n")
    done = subprocess.run([OSDEMO, "dupargs", "--help", "a.txt"], capture_output=True,
                          cwd=tmp_path, timeout=60)
    assert done.stdout.endswith(b"not success")


def test_a_failed_build_shows_its_log(tmp_path):
    clone = front_door_copy(tmp_path, "cmake_minimum_required(VERSION 3.25)\n"
                                      "project(osdemo VERSION 1.0.0)\n"
                                      'message(FATAL_ERROR "this build cannot work")\n')
    done = subprocess.run([str(clone / "osdemo"), "inorder"], capture_output=True, text=True,
                          env=without_programs(), stdin=subprocess.DEVNULL, timeout=120)
    log = clone / "build" / "release" / "osdemo-build.log"
    assert done.returncode == 1
    assert done.stderr.startswith("building osdemo…\n")
    assert "this build cannot work" in done.stderr and "this build cannot work" in log.read_text()
    assert done.stderr.endswith(f"osdemo: the build failed; its log is {log}\n")
    assert done.stdout == ""


def test_runs_in_the_callers_directory_through_a_symlink(tmp_path):
    (tmp_path / "link").symlink_to(OSDEMO)
    (tmp_path / "notes.txt").write_bytes(b"two words\r\n")
    done = subprocess.run(["./link", "texttaly"], input=b"notes.txt\n", capture_output=True,
                          cwd=tmp_path, timeout=60)
    assert (done.returncode, done.stderr) == (0, b"")
    assert done.stdout.endswith(b"number of words : 2\nnumber of lines : 1\nnumber of chars : 8")
    drawn = subprocess.run(["./link", "flatcat"], input=b"1\nabc\n", capture_output=True,
                           cwd=tmp_path, env=dict(os.environ, OSDEMO_SCREEN="png:out.png"),
                           timeout=60)
    assert drawn.returncode == 0
    assert (tmp_path / "out.png").read_bytes().startswith(b"\x89PNG")
    assert not (ROOT / "out.png").exists()


def test_arguments_are_passed_on(tmp_path):
    (tmp_path / "a.txt").write_bytes(b"x\n")
    done = subprocess.run([OSDEMO, "dupargs", "a.txt", "b.txt"], capture_output=True,
                          cwd=tmp_path, timeout=60)
    assert done.returncode == 0 and done.stdout.endswith(b"success")
    assert (tmp_path / "b.txt").read_bytes() == b"x\r\n"


def test_menu_asks_again_after_a_wrong_answer():
    done = osdemo(answers=b"nosuch\n0\n17\ninorder\n1\nA 7\n")
    assert done.stdout.count(b"choose a program (number or name): ") == 4
    assert done.stderr.decode().splitlines() == ["osdemo: no program named 'nosuch'",
                                                 "osdemo: no program named '0'",
                                                 "osdemo: no program named '17'"]
    assert done.stdout.endswith(b" avg waiting time=0.000000")
    assert done.returncode == 0


def test_menu_asks_again_after_an_empty_answer():
    done = osdemo(answers=b"\n  \n1\n1\nA 7\n")
    assert done.stdout.count(b"choose a program (number or name): ") == 3
    assert (done.returncode, done.stderr) == (0, b"")


def test_menu_asks_dupargs_for_its_file_names(tmp_path):
    (tmp_path / "a.txt").write_bytes(b"x\n")
    done = subprocess.run([OSDEMO], input=b"13\na.txt\nb.txt\n", capture_output=True,
                          cwd=tmp_path, timeout=60)
    assert done.stdout.endswith(b"source file name: destination file name: success")
    assert done.returncode == 0
    assert (tmp_path / "b.txt").read_bytes() == b"x\r\n"


@pytest.mark.skipif(os.environ.get("OSDEMO_BIN") != str(ROOT / "build" / "release" / "bin"),
                    reason="the release build under test is the one the front door builds")
def test_a_warm_run_prints_nothing_but_the_program(tmp_path):
    done = subprocess.run([OSDEMO, "inorder"], input=b"1\nA 7\n", capture_output=True,
                          env=without_programs(), cwd=tmp_path, timeout=300)
    assert (done.returncode, done.stderr) == (0, b"")
    assert done.stdout.startswith(b"enter no of processes:")


TINY_PROJECT = ("cmake_minimum_required(VERSION 3.25)\n"
                "project(osdemo VERSION 1.0.0 LANGUAGES NONE)\n"
                'option(OSDEMO_WERROR "warnings as errors" OFF)\n'
                "add_custom_target(inorder)\nadd_custom_target(flatcat)\n")


def test_a_change_of_warnings_as_errors_reconfigures(tmp_path):
    clone = front_door_copy(tmp_path, TINY_PROJECT)
    cache = clone / "build" / "release" / "CMakeCache.txt"
    for setting in ("ON", "OFF", "ON"):
        done = subprocess.run([str(clone / "osdemo"), "inorder"], capture_output=True, text=True,
                              env=dict(without_programs(), OSDEMO_WERROR=setting), timeout=120)
        assert done.stderr.endswith(f"osdemo: inorder is missing from {clone}/build/release/bin\n")
        assert f"OSDEMO_WERROR:BOOL={setting}\n" in cache.read_text()


def path_without_sudo(tmp_path):
    """A directory of links to every command on PATH but sudo."""
    farm = tmp_path / "no-sudo"
    farm.mkdir()
    for directory in os.environ["PATH"].split(":"):
        for command in glob.glob(f"{directory}/*"):
            name = os.path.basename(command)
            if name != "sudo" and os.access(command, os.X_OK) and not (farm / name).exists():
                (farm / name).symlink_to(command)
    return str(farm)


def as_user_missing(tmp_path, missing, sudo=True):
    """PATH with a dpkg-query that knows every package but the missing ones, and a user
    that is not root, with or without sudo. As dpkg-query does, it fails when it has never
    heard of a package it is asked about."""
    shims = tmp_path / "shims"
    shims.mkdir()
    if sudo:
        (shims / "sudo").write_text("#!/bin/sh\nexit 1\n")
    (shims / "id").write_text("#!/bin/sh\necho 1000\n")
    (shims / "dpkg-query").write_text(
        "#!/bin/sh\nstatus=0\n"
        "for arg; do case $arg in -*) ;; *) case \" $MISSING \" in *\" $arg \"*) "
        "echo \"dpkg-query: no packages found matching $arg\" >&2; status=1 ;; "
        "*) echo \"$arg:install ok installed\" ;; esac ;; esac; done\nexit $status\n")
    for shim in shims.iterdir():
        shim.chmod(0o755)
    path = os.environ["PATH"] if sudo else path_without_sudo(tmp_path)
    return dict(without_programs(), PATH=f"{shims}:{path}", MISSING=missing)


@pytest.mark.parametrize("sudo, stderr", [
    (True, "osdemo: missing packages; install them with:\n"
           "  sudo apt-get install --no-install-recommends cmake libsdl2-dev\n"),
    (False, "osdemo: missing packages; install them as root with:\n"
            "  apt-get install --no-install-recommends cmake libsdl2-dev\n"),
])
def test_a_user_gets_the_apt_get_line_of_what_is_missing(tmp_path, sudo, stderr):
    clone = front_door_copy(tmp_path)
    done = subprocess.run([str(clone / "osdemo"), "flatcat"], capture_output=True, text=True,
                          env=as_user_missing(tmp_path, "cmake libsdl2-dev", sudo), timeout=30)
    assert (done.returncode, done.stdout, done.stderr) == (1, "", stderr)
    assert not (clone / "build").exists()


# Every package of every command missing: each command's line names what it needs alone.
EVERY_PACKAGE = ("cmake ninja-build g++ libpng-dev libsdl2-dev libcli11-dev nlohmann-json3-dev "
                 "bubblewrap libgtest-dev libgmock-dev pkg-config python3-pytest emscripten "
                 "chromium")
PROGRAM_RUN = "cmake ninja-build g++ libpng-dev"


@pytest.mark.parametrize("args, line", [
    (["inorder"], PROGRAM_RUN),
    (["roottree"], PROGRAM_RUN + " libsdl2-dev"),
    (["compare", "paging", "1", "2"], PROGRAM_RUN + " libcli11-dev nlohmann-json3-dev"),
    (["practice", "--list"], PROGRAM_RUN + " libcli11-dev nlohmann-json3-dev"),
    (["explain", "inorder"], PROGRAM_RUN + " nlohmann-json3-dev"),
    (["grade", "suite", "--", "a.out"], PROGRAM_RUN + " libcli11-dev nlohmann-json3-dev bubblewrap"),
])
def test_each_commands_apt_get_line_names_its_own_packages(tmp_path, args, line):
    clone = front_door_copy(tmp_path)
    done = subprocess.run([str(clone / "osdemo"), *args], capture_output=True, text=True,
                          env=as_user_missing(tmp_path, EVERY_PACKAGE), timeout=30)
    assert (done.returncode, done.stderr.splitlines()[1:]) == (
        1, [f"  sudo apt-get install --no-install-recommends {line}"])


def test_the_test_runs_apt_get_line_names_the_tests_packages_too(tmp_path):
    clone = front_door_copy(tmp_path)
    done = subprocess.run([str(clone / "osdemo"), "test"], capture_output=True, text=True,
                          env=as_user_missing(tmp_path, EVERY_PACKAGE), timeout=30)
    lines = done.stderr.splitlines()
    assert (done.returncode, len(lines)) == (1, 2)
    assert sorted(lines[1].split()[4:]) == sorted(EVERY_PACKAGE.split())


def test_without_the_window_library_a_user_builds_anyway(tmp_path):
    clone = front_door_copy(tmp_path, TINY_PROJECT)
    done = subprocess.run([str(clone / "osdemo"), "flatcat"], capture_output=True, text=True,
                          env=as_user_missing(tmp_path, "libsdl2-dev"), timeout=120)
    assert done.stderr.splitlines()[0] == ("osdemo: without libsdl2-dev the diagrams draw into PNG files only; "
                     "for a window: sudo apt-get install --no-install-recommends libsdl2-dev")
    assert (clone / "build" / "release" / "CMakeCache.txt").exists()


# An apt-get that answers with ERROR its first FAILS times, each call recorded.
FAKE_APT_GET = """#!/bin/sh
echo "$*" >> "$CALLS"
[ "$(wc -l < "$CALLS")" -gt "$FAILS" ] && exit 0
echo "$ERROR"
exit 100
"""
LOCKED = "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 7 (apt-get)"
INSTALL = "-o DPkg::Lock::Timeout=600 install -y --no-install-recommends cmake"
UPDATE = "-o DPkg::Lock::Timeout=600 update"


# With no package lists on the machine the front door fetches them first.
@pytest.mark.skipif(not glob.glob("/var/lib/apt/lists/*Packages*"), reason="no package lists")
@pytest.mark.parametrize("fails, error, calls, status", [
    (2, LOCKED, [INSTALL] * 3, 0),  # another apt holds a lock: waited for
    (2, "E: Unable to locate package cmake", [INSTALL, UPDATE], 1),  # no retry
])
def test_root_installs_what_is_missing_waiting_for_another_apt(tmp_path, fails, error, calls, status):
    clone = front_door_copy(tmp_path, TINY_PROJECT)
    env = as_user_missing(tmp_path, "cmake")
    shims = tmp_path / "shims"
    (shims / "id").write_text("#!/bin/sh\necho 0\n")
    (shims / "apt-get").write_text(FAKE_APT_GET)
    (shims / "sleep").write_text("#!/bin/sh\n")
    for shim in shims.iterdir():
        shim.chmod(0o755)
    env.update(CALLS=str(tmp_path / "calls"), FAILS=str(fails), ERROR=error)
    done = subprocess.run([str(clone / "osdemo"), "inorder"], capture_output=True, text=True,
                          env=env, stdin=subprocess.DEVNULL, timeout=120)
    assert (tmp_path / "calls").read_text().splitlines() == calls
    log = clone / "build" / "apt.log"
    lines = done.stderr.splitlines()
    assert lines[0] == f"osdemo: installing cmake (log in {log})"
    if status == 0:  # on to the build, which has no programs in this clone
        assert lines[-1] == f"osdemo: inorder is missing from {clone}/build/release/bin"
        assert log.read_text().count(LOCKED) == 2
    else:
        assert lines[1] == f"osdemo: apt-get install --no-install-recommends cmake failed; the end of {log}:"
        assert done.returncode == 1


def source_copy(tmp_path):
    """The source tree alone: no build, no git metadata, no downloaded modules."""
    clone = tmp_path / "clone"
    shutil.copytree(ROOT, clone, symlinks=True,
                    ignore=shutil.ignore_patterns("build", ".git", "node_modules", "data"))
    return clone


# Configured with no GoogleTest as a machine without the test packages has none, a program
# run builds the program and its layer alone, and no test package is asked for.
def test_a_program_run_builds_no_test_and_needs_no_test_package(tmp_path):
    clone = source_copy(tmp_path)
    subprocess.run(["cmake", "--preset", "release", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"],
                   cwd=clone, check=True, capture_output=True, timeout=300)
    env = as_user_missing(tmp_path, "libgtest-dev libgmock-dev python3-pytest xvfb emscripten")
    done = subprocess.run([str(clone / "osdemo"), "inorder"], input=b"3\nP1 5\nP2 3\nP3 8\n",
                          capture_output=True, env=env, cwd=tmp_path, timeout=600)
    assert done.stderr == "building osdemo…\n".encode()
    assert done.stdout.endswith(b"total waiting time=13\n avg waiting time=4.333333")
    log = (clone / "build" / "release" / ".ninja_log").read_text().splitlines()[1:]
    # Paths are relative to the build directory, but for CMake's own check of its globs.
    built = {line.split("\t")[3] for line in log if not line.split("\t")[3].startswith("/")}
    assert "bin/inorder" in built
    assert {path.split("/")[0] for path in built} <= {"console", "textfile", "sched", "bin"}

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


@pytest.mark.parametrize("args, answers, message, status", [
    (["nosuch"], b"", "osdemo: no program named 'nosuch'", 2),
    ([], b"", "osdemo: no program chosen", 2),
    ([], b"99\n", "osdemo: no program named '99'", 2),
])
def test_usage_errors(args, answers, message, status):
    done = osdemo(*args, answers=answers)
    assert message in done.stderr.decode()
    assert done.returncode == status


def test_status_of_the_program_is_passed_on():
    done = osdemo("inorder", answers=b"0\n")
    assert done.returncode == 1
    assert b"inorder: the number of processes must not be 0" in done.stderr

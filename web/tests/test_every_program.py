"""Every program of the page: listed in the picker, reachable by keyboard alone,
and ending as the native one does."""
import subprocess

import pytest

from harness import ROOT, run
from page import PAGE, drive, with_answers

# The front door's list, "name|what it teaches" for each program.
LISTED = subprocess.run(
    ["bash", "-c", 'source frontdoor/common.bash && printf "%s\\n" "${programs[@]}"'],
    cwd=ROOT, capture_output=True, text=True, check=True).stdout.splitlines()
PROGRAMS = [entry.split("|")[0] for entry in LISTED]


def test_every_program_runs_and_ends_as_natively_on_empty_input(tmp_path):
    pages = drive([dict(page=str(PAGE), program=name, paste="") for name in PROGRAMS])
    for name, page in zip(PROGRAMS, pages):
        native = run(name, b"", cwd=tmp_path, env={"OSDEMO_SCREEN": f"png:{tmp_path}/s.png"})
        assert (name, page["status"], page["messages"], page["transcript"]) == \
            (name, str(native.status), native.error, with_answers(native.text, []))


def test_the_picker_lists_every_program_and_starts_one_from_the_keyboard():
    # The first program has the focus; Tab and Shift+Tab move it, Enter starts one.
    page = drive(dict(page=str(PAGE), press=["Tab", "Shift+Tab", "Enter"],
                      steps=[{"answer": "1"}, {"answer": "A 4"}, {"key": "Enter"}]))
    assert page["picker"] == [entry.replace("|", " ") for entry in LISTED]
    assert page["focused"] == "keys"
    assert page["status"] == "0"
    assert page["snapshots"][-1]["screen"].startswith(
        "enter no of processes:1\nenter process1 name: A 4\nenter process time:")


@pytest.mark.parametrize("dark", [False, True], ids=["light", "dark"])
def test_the_page_chrome_has_enough_contrast(dark):
    # A run with a message, the arguments and file fields, and a file to download.
    page = drive(dict(page=str(PAGE), program="dupargs", arguments="missing.txt out.txt",
                      uploads=[{"name": "in.txt", "base64": "YQo="}], contrast=True, dark=dark))
    assert page["messages"] != ""
    assert len(page["contrast"]) > 10
    assert [c for c in page["contrast"] if c["ratio"] < 4.5] == []
    # In a dark window the page around the screens is dark too.
    assert page["background"] == ("rgb(18, 18, 18)" if dark else "rgb(255, 255, 255)")

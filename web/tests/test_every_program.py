"""Every program of the page starts and ends as the native one does."""
import json

from harness import ROOT, run
from page import PAGE, drive, with_answers

PROGRAMS = [p["name"] for p in json.loads((ROOT / "web" / "programs.json").read_text())]


def test_every_program_runs_and_ends_as_natively_on_empty_input(tmp_path):
    pages = drive([dict(page=str(PAGE), program=name, paste="") for name in PROGRAMS])
    for name, page in zip(PROGRAMS, pages):
        native = run(name, b"", cwd=tmp_path, env={"OSDEMO_SCREEN": f"png:{tmp_path}/s.png"})
        assert (name, page["status"], page["messages"], page["transcript"]) == \
            (name, str(native.status), native.error, with_answers(native.text, [], native.error))

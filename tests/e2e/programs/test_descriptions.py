"""Each program's description (study/programs/) agrees with the program and
with the front door: the values the program reads, in order and with the
labels its record gives them; its limits, held at the edge and refused one
past it; its one-line summary in the front door's list."""
import re
import subprocess

import pytest

from descriptions import answers, description, descriptions, fields
from harness import ROOT, run

ASKING = [d["program"] for d in descriptions() if d["dialogue"]]


def run_dialogue(tmp_path, program, typed):
    """The run and its record; a file the dialogue names as its source is there."""
    for field in fields(description(program)["dialogue"]):
        if field["role"] == "source":
            (tmp_path / (field["role"][0] * field["high"])).write_bytes(b"one two\n")
    env = {"OSDEMO_SCANS": str(tmp_path / "scans")}
    if description(program)["group"] == "dirview":
        env["OSDEMO_SCREEN"] = f"png:{tmp_path / 'screen.png'}"
    done = run(program, typed, env=env, cwd=tmp_path)
    return done, (tmp_path / "scans").read_text(errors="replace").splitlines()


def test_the_front_door_lists_every_program_with_its_summary():
    text = (ROOT / "frontdoor" / "common.bash").read_text()
    listed = re.findall(r'^  "([a-z0-9]+)\|([^"]*)"$', text.split("\nprograms=(\n")[1].split(
        "\n)\n")[0], re.M)
    assert listed == [(d["program"], d["summary"]) for d in descriptions()]


def test_each_programs_help_is_its_own():
    for described in descriptions():
        done = subprocess.run([str(ROOT / "osdemo"), described["program"], "--help"],
                              capture_output=True, timeout=60)
        assert done.returncode == 0
        assert done.stdout.startswith(f"{described['program']}: ".encode())


# The fuzzer's dictionary of each group's answers (fuzz/dict, as fuzz/run picks it).
DICTIONARY = {"sched": "answers", "paging": "answers", "deadlock": "answers",
              "fileutil": "files", "dirview": "diagrams"}


@pytest.mark.parametrize("described", descriptions(), ids=lambda d: d["program"])
def test_the_fuzz_dictionary_holds_each_limit_and_one_past_it(described):
    text = (ROOT / "fuzz" / "dict" / f"{DICTIONARY[described['group']]}.dict").read_text()
    tokens = set(re.findall(r'^\w+="([^"]*)"$', text, re.M))
    for field in fields(described["dialogue"]):
        if field["kind"] != "word" and field["high"] < 32767:
            assert {str(field["high"]), str(field["high"] + 1)} <= tokens, field["label"]


@pytest.mark.parametrize("described", descriptions(), ids=lambda d: d["program"])
def test_each_description_names_its_engine_and_each_role_once(described):
    assert (ROOT / described["engine"]).is_file()
    roles = [field["role"] for field in fields(described["dialogue"])]
    assert len(roles) == len(set(roles))


@pytest.mark.parametrize("program", ASKING)
def test_the_program_reads_what_its_description_says_in_order(tmp_path, program):
    typed, record = answers(program)
    done, scans = run_dialogue(tmp_path, program, typed)
    assert (done.status, done.error) == (0, "")
    assert scans == record


def edges(field):
    """(value, taken) at and one past each limit the program sets."""
    if field["kind"] == "word":
        return [(field["high"], True), (field["high"] + 1, False)]
    found = []
    if field["high"] < 32767:
        found += [(field["high"], True), (field["high"] + 1, False)]
    if field["low"] > -32768:
        found += [(field["low"], True), (field["low"] - 1, False)]
    if field["zero_refused"]:
        found.append((0, False))
    return found


LIMITS = [(d["program"], field, value, taken)
          for d in descriptions() for field in fields(d["dialogue"])
          for value, taken in edges(field)]


@pytest.mark.parametrize("program, field, value, taken", LIMITS,
                         ids=[f"{p}-{f['role']}-{v}" for p, f, v, _ in LIMITS])
def test_the_program_holds_its_described_limits(tmp_path, program, field, value, taken):
    def choose(asked):
        if asked is not field:
            return None
        return field["role"][0] * value if field["kind"] == "word" else value

    typed, record = answers(program, choose)
    done, scans = run_dialogue(tmp_path, program, typed)
    if taken:
        assert (done.status, done.error) == (0, "")
        assert scans == record
    else:  # refused as soon as it is typed, or where the program divides by it
        assert done.status == 1
        assert done.error.startswith(f"{program}: ")
        assert scans[-1].startswith("stop ")
        assert scans[:-1] == record[:len(scans) - 1]

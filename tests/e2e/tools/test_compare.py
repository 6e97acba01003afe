"""osdemo compare: the four families' exact text, the pinned JSON, CSV and SVG,
standard input, a real memory trace, Belady's anomaly found, and bad input."""
import csv
import io
import json
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

from harness import BIN, ROOT

EXAMPLES = ROOT / "docs" / "examples" / "compare"
EXPECTED = ROOT / "tests" / "e2e" / "tools" / "compare"
BELADY = "1 2 3 4 1 2 5 1 2 3 4 5".split()


def compare(*args, stdin=b""):
    return subprocess.run([str(BIN / "osdemo-compare"), *map(str, args)], input=stdin,
                          capture_output=True, timeout=60)


@pytest.mark.parametrize("name,args", [
    ("sched", ["sched", "--policies", "srtf,mlfq", "--mlfq-quanta", "2,4", "--ascii",
               EXAMPLES / "workload.txt"]),
    ("paging", ["paging", "--policies", "fifo,lru,opt", "--frames", "3,4", "--ascii", *BELADY]),
    ("disk", ["disk", "--head", "53", "--policies", "fcfs,scan,clook", "--ascii",
              EXAMPLES / "disk-queue.txt"]),
    ("deadlock", ["deadlock", EXAMPLES / "banker.txt"]),
])
def test_the_text_of_each_family(name, args):
    done = compare(*args)
    assert (done.returncode, done.stderr) == (0, b"")
    assert done.stdout.decode() == (EXPECTED / f"{name}.txt").read_text()


def json_of(*args, stdin=b""):
    done = compare(*args, "--json", "-", stdin=stdin)
    assert (done.returncode, done.stderr) == (0, b""), done.stderr
    return json.loads(done.stdout)


def keys(value):
    """The layout of a JSON value: its keys in order, lists by their first item."""
    if isinstance(value, dict):
        return {key: keys(item) for key, item in value.items()}
    if isinstance(value, list):
        return [keys(value[0])] if value else []
    return type(value).__name__


def test_sched_json_is_pinned():
    out = json_of("sched", "--policies", "srtf", EXAMPLES / "workload.txt")
    assert list(out) == ["policies"]
    srtf = out["policies"][0]
    assert list(srtf) == ["policy", "segments", "processes", "average", "utilisation",
                          "throughput", "context_switches"]
    assert list(srtf["segments"][0]) == ["process", "start", "end"]
    assert list(srtf["processes"][0]) == ["name", "arrival", "burst", "start", "finish",
                                          "response", "turnaround", "waiting"]
    assert srtf["average"] == {"waiting": 6.5, "turnaround": 13.0, "response": 4.25}
    assert [(s["process"], s["start"], s["end"]) for s in srtf["segments"]] == [
        ("P1", 0, 1), ("P2", 1, 5), ("P4", 5, 10), ("P1", 10, 17), ("P3", 17, 26)]
    assert (srtf["utilisation"], srtf["context_switches"]) == (1.0, 4)


def test_idle_time_is_a_segment_without_a_process():
    out = json_of("sched", "--policies", "fcfs", stdin=b"A 2 1\n")
    assert out["policies"][0]["segments"] == [{"process": None, "start": 0, "end": 2},
                                              {"process": "A", "start": 2, "end": 3}]


def test_realtime_json_names_the_missed_deadlines_and_the_bound():
    out = json_of("sched", "--policies", "rm,edf", EXAMPLES / "periodic.txt")
    rm, edf = out["policies"]
    assert list(rm) == ["policy", "hyperperiod", "segments", "processes", "missed", "bound",
                        "utilisation", "context_switches"]
    assert rm["missed"] == [{"task": "P2", "release": 0, "deadline": 80}]
    assert rm["bound"]["utilisation"] == 0.9375 and round(rm["bound"]["limit"], 4) == 0.8284
    assert (edf["missed"], edf["bound"]["limit"], edf["hyperperiod"]) == ([], 1.0, 400)


def test_io_bursts_are_segments_marked_io_and_a_row_of_the_chart():
    out = json_of("sched", "--policies", "fcfs", EXAMPLES / "io-bursts.txt")
    fcfs = out["policies"][0]
    assert [(s["process"], s["start"], s["end"]) for s in fcfs["segments"] if s.get("io")] == [
        ("P1", 5, 8), ("P2", 8, 12), ("P1", 14, 16)]
    assert [p["waiting"] for p in fcfs["processes"]] == [2, 5, 4]
    text = compare("sched", "--policies", "fcfs", "--ascii", EXAMPLES / "io-bursts.txt")
    assert "\nI/O device\nP1                P2                      idle        P1\n" in \
        text.stdout.decode()
    assert "52.9% of the I/O device" in text.stdout.decode()


def test_a_switch_is_drawn_and_marked_as_a_switch():
    out = json_of("sched", "--policies", "fcfs", "--switch-cost", "1",
                  stdin=b"A 0 3\nB 1 2\nC 10 2\n")
    assert out["policies"][0]["segments"][1] == {"process": None, "start": 3, "end": 4,
                                                 "switch": True}
    assert out["policies"][0]["context_switches"] == 1
    text = compare("sched", "--policies", "fcfs", "--switch-cost", "1", "--ascii",
                   stdin=b"A 0 3\nB 1 2\n").stdout.decode()
    assert ("fcfs\nA                 switch B\n##################///////============\n"
            "0                 3      4           6\n") in text
    assert "1 context switch\n" in text


def test_paging_json_is_pinned_with_belady_flagged():
    out = json_of("paging", "--policies", "fifo,opt", "--frames", "3-4", *BELADY)
    assert out == {
        "policies": [
            {"policy": "fifo", "results": [{"frames": 3, "faults": 9}, {"frames": 4, "faults": 10}]},
            {"policy": "opt", "results": [{"frames": 3, "faults": 7}, {"frames": 4, "faults": 6}]}],
        "belady": [{"policy": "fifo", "frames": 3, "faults": 9, "more_frames": 4,
                    "more_faults": 10}]}


def test_disk_and_deadlock_json_are_pinned():
    disk = json_of("disk", "--head", "53", "--policies", "sstf", EXAMPLES / "disk-queue.txt")
    assert disk == {"policies": [{"policy": "sstf", "order": [65, 67, 37, 14, 98, 122, 124, 183],
                                  "movement": 236}]}
    banker = json_of("deadlock", EXAMPLES / "banker.txt")
    assert banker == {
        "safe": True, "sequence": ["P1", "P3", "P0", "P2", "P4"],
        "requests": [
            {"process": "P1", "granted": True, "reason": "the state it leaves is safe"},
            {"process": "P4", "granted": False, "reason": "more than available"},
            {"process": "P0", "granted": False, "reason": "the state it leaves is unsafe"}],
        "deadlocked": []}
    assert json_of("deadlock", EXAMPLES / "deadlocked.txt")["deadlocked"] == ["P1", "P2", "P3",
                                                                            "P4"]


FAMILIES = [
    ["sched", EXAMPLES / "workload.txt"],
    ["paging", "--steps", "--frames", "3", EXAMPLES / "references.txt"],
    ["disk", "--head", "53", EXAMPLES / "disk-queue.txt"],
    ["deadlock", EXAMPLES / "banker.txt"],
]


@pytest.mark.parametrize("args", FAMILIES, ids=lambda a: a[0])
def test_csv_and_svg_files_are_written_and_parse(args, tmp_path):
    done = compare(*args, "--csv", tmp_path / "out.csv", "--svg", tmp_path / "out.svg")
    assert done.returncode == 0, done.stderr
    rows = list(csv.reader(io.StringIO((tmp_path / "out.csv").read_text())))
    assert len(rows) > 1 and all(len(row) == len(rows[0]) for row in rows)
    root = ElementTree.parse(tmp_path / "out.svg").getroot()
    assert root.tag == "{http://www.w3.org/2000/svg}svg"
    assert root.find("{http://www.w3.org/2000/svg}title").text


def test_sched_csv_has_a_row_per_policy_and_process_with_its_averages_and_switches():
    done = compare("sched", "--policies", "fcfs,sjf", "--csv", "-", EXAMPLES / "workload.txt")
    rows = list(csv.DictReader(io.StringIO(done.stdout.decode())))
    assert [(r["policy"], r["process"], r["waiting"]) for r in rows[:2]] == [
        ("fcfs", "P1", "0"), ("fcfs", "P2", "7")]
    assert len(rows) == 8
    assert [(r["average_waiting"], r["context_switches"]) for r in (rows[0], rows[4])] == [
        ("8.75", "3"), ("7.75", "3")]


def test_a_real_memory_trace_maps_to_pages():
    out = json_of("paging", "--trace", EXAMPLES / "sum.trace", "--frames", "1,64",
                  "--policies", "lru")
    faults = [r["faults"] for r in out["policies"][0]["results"]]
    lines = sum(1 for line in (EXAMPLES / "sum.trace").read_text().splitlines()
                if line.strip() and not line.startswith("=="))
    # With 64 frames every one of the trace's pages faults once only.
    assert faults[0] > faults[1] and faults[1] < 64 and lines == 4000


def test_the_belady_string_found_shows_the_anomaly():
    done = compare("paging", "--find-belady", "--seed", "4")
    assert done.returncode == 0, done.stderr
    lines = done.stdout.decode().splitlines()
    pages = lines[1].split()
    out = json_of("paging", "--policies", "fifo", *pages)
    flagged = [f"fifo: {b['more_faults']} faults with {b['more_frames']} frames, "
               f"{b['faults']} with {b['frames']}" for b in out["belady"]]
    assert lines[2] in flagged


def test_standard_input_is_read_when_no_file_is_named():
    done = compare("disk", "--head", "50", "--policies", "fcfs", "--json", "-", stdin=b"10 90\n")
    assert json.loads(done.stdout)["policies"][0]["movement"] == 40 + 80


@pytest.mark.parametrize("args,stdin,message", [
    (["sched"], b"P1 0 8\nP2 1 x\n",
     "standard input: line 2, field 3 (burst): 'x' is not a whole number from 1 to 1000000000"),
    (["paging", "1", "2", "x"], b"", "argument 3, field 1 (page): 'x' is not a whole number from "
     "0 to 2147483647"),
    (["paging", "--trace", "-"], b"I  0401000,4\n Q 10,4\n",
     "standard input: line 2, field 1 (kind): 'Q' is not I, L, S or M"),
    (["disk", "--cylinders", "100", "20", "150"], b"",
     "argument 2, field 1 (cylinder): '150' is not a whole number from 0 to 99"),
    (["disk", "--head", "300", "20"], b"", "--head: from 0 to 199"),
    (["deadlock"], b"available 1\nprocess A allocation 2 max 1\n",
     "standard input: line 2, field 4 (allocation): more than its max (1)"),
    (["paging", "--frames", "0-3", "1"], b"", "--frames, field 1: '0' is not a whole number from 1 "
     "to 1048576"),
    (["sched", "--policies", "fifo"], b"A 0 1\n", "--policies: 'fifo' is not one of fcfs, sjf, "
     "srtf, priority, priority-preemptive, rr, mlfq, hrrn, lottery, stride"),
    (["sched", "--quantum", "1", "--policies", "rr"], b"A 0 1000000000\nB 0 1000000000\n",
     "--quantum 1 would cut this workload into more than 20000000 slices"),
    (["sched", "--mlfq-quanta", "fcfs,4"], b"A 0 1\n",
     "--mlfq-quanta: only the last level may be fcfs"),
    (["sched", "--cpus", "2", "--policies", "fcfs,mlfq"], b"A 0 1\n",
     "--cpus: mlfq schedules one CPU only"),
    (["sched", "--tickets", "3,1"], b"A 0 1\nB 0 1\nC 0 1\n", "--tickets: 2 counts for 3 processes"),
    (["sched", "--policies", "stride", "--tickets", "3", "--stride-constant", "2"], b"A 0 1\n",
     "--tickets: each at most the stride constant, 2 (a stride is a whole number)"),
    (["sched", "--policies", "rm,fcfs"], b"A 4 1\n", "--policies: rm and edf schedule periodic "
     "tasks (name period burst [deadline]), so they go apart from the other policies"),
    (["sched", "--policies", "edf"], b"A 4 1 5\n",
     "standard input: line 1, field 4 (deadline): '5' is not a whole number from 1 to 4"),
    (["paging", "--trace", "-"], b"==1== nothing traced\n",
     "standard input: no references (page numbers, or accesses of a trace)"),
    (["sched", "/nonexistent/workload"], b"",
     "cannot open /nonexistent/workload: No such file or directory"),
])
def test_bad_input_is_one_line_naming_where(args, stdin, message):
    done = compare(*args, stdin=stdin)
    assert (done.returncode, done.stdout) == (1, b"")
    assert done.stderr.decode() == f"osdemo compare: {message}\n"


def test_a_bad_option_is_a_usage_error():
    done = compare("disk", "--direction", "sideways", "1")
    assert done.returncode == 2 and done.stderr.startswith(b"osdemo compare: --direction")

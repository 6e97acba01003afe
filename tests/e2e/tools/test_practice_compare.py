"""The keys of practice for the textbook policies equal the figures of
osdemo compare --json for the same problem."""
import json
import re
import subprocess

import pytest

from harness import BIN
from test_practice_keys import line_after, reveal, table

SEEDS = ["1", "2", "3", "4", "5", "6"]
SCHED = ["fcfs", "sjf", "srtf", "priority", "priority-preemptive", "rr"]
PAGING = ["fifo", "lru", "opt", "lfu", "clock"]
DISK = ["fcfs", "sstf", "scan", "cscan", "look", "clook"]


def compared(*args, stdin=""):
    done = subprocess.run([str(BIN / "osdemo-compare"), *map(str, args), "--json", "-"],
                          input=stdin, capture_output=True, text=True, timeout=60)
    assert (done.returncode, done.stderr) == (0, ""), done.stderr
    return json.loads(done.stdout)


def cells(key, column):
    return [value for cell, value in key.items() if cell.endswith(", " + column)]


@pytest.mark.parametrize("seed", SEEDS)
@pytest.mark.parametrize("policy", SCHED)
def test_sched_keys_are_the_comparisons_figures(seed, policy):
    given, key = reveal(f"sched:{policy}", seed)
    header = next(line for line in given if line.startswith("job  arrival  burst"))
    jobs = table(given, header)
    quantum = ["--quantum", line_after(given, "Quantum:")] if policy == "rr" else []
    figures = compared("sched", "--policies", policy, *quantum,
                       stdin="".join(" ".join(job) + "\n" for job in jobs))["policies"][0]
    assert [str(p["waiting"]) for p in figures["processes"]] == [
        key[f"{job[0]}, waiting time"] for job in jobs]
    assert key["average, waiting time"] == f"{figures['average']['waiting']:.2f}"
    assert key["average, turnaround time"] == f"{figures['average']['turnaround']:.2f}"


@pytest.mark.parametrize("seed", SEEDS)
@pytest.mark.parametrize("policy", PAGING)
def test_paging_keys_are_the_comparisons_faults(seed, policy):
    given, key = reveal(f"paging:{policy}", seed)
    pages = line_after(given, "References:").split()
    frames = line_after(given, "Frames:")
    figures = compared("paging", "--policies", policy, "--frames", frames, *pages)
    assert figures["policies"][0]["results"] == [{"frames": int(frames),
                                                  "faults": int(key["total, faults"])}]
    assert key["total, fault ratio"] == f"{int(key['total, faults']) / len(pages):.2f}"


@pytest.mark.parametrize("seed", SEEDS)
@pytest.mark.parametrize("policy", DISK)
def test_disk_keys_are_the_comparisons_order_and_movement(seed, policy):
    given, key = reveal(f"disk:{policy}", seed)
    last, head, direction = re.search(r"Cylinders 0 to (\d+); the head is at (\d+), moving (\w+)",
                                      "\n".join(given)).groups()
    requests = line_after(given, "Requests, in the order they came:").split()
    figures = compared("disk", "--policies", policy, "--head", head, "--cylinders",
                       int(last) + 1, "--direction", direction, *requests)["policies"][0]
    assert [str(c) for c in figures["order"]] == cells(key, "cylinder")
    assert str(figures["movement"]) == key["total, movement"]
    assert sum(int(m) for m in cells(key, "movement")[:-1]) == figures["movement"]


@pytest.mark.parametrize("seed", SEEDS + ["7", "8", "9", "10"])
def test_deadlock_keys_are_the_comparisons_sequence(tmp_path, seed):
    given, key = reveal("deadlock", seed)
    available = line_after(given, "Resources A B C; available").split()
    rows = table(given, "process  allocation  max")
    state = f"available {' '.join(available)}\n" + "".join(
        f"process {row[0]} allocation {' '.join(row[1:4])} max {' '.join(row[4:7])}\n"
        for row in rows)
    (tmp_path / "state.txt").write_text(state)
    figures = compared("deadlock", tmp_path / "state.txt")
    assert key["the state, safe"] == ("yes" if figures["safe"] else "no")
    finishing = [v for cell, v in key.items() if cell.startswith("finishing") and v != "none"]
    assert finishing == figures["sequence"]
    assert [key[f"{row[0]}, need"] for row in rows] == [
        " ".join(str(int(m) - int(a)) for a, m in zip(row[1:4], row[4:7])) for row in rows]

"""A program's figures two ways: found in what it printed as its description
(study/programs/) says, by the grader's own scans, and worked out from the
JSON that osdemo explain wrote for the same run. Each is a dict of figure
name to the figures' texts, in the order printed."""
import json
import struct
import subprocess

from harness import BIN


def printed(program, output):
    done = subprocess.run([str(BIN / "describe_programs"), "figures", program], input=output,
                          capture_output=True, check=True, timeout=60)
    return json.loads(done.stdout)


def single(value):
    """A value rounded to a 32-bit float, as the programs' averages are."""
    return struct.unpack("f", struct.pack("f", value))[0]


def average(total, count):
    return "%f" % single(single(total) / single(count))


def schedule_figures(program, schedule):
    processes = schedule["processes"]
    waiting = [p["waiting"] for p in processes]
    turnaround = [p["turnaround"] for p in processes]
    found = {"waiting time": [str(w) for w in waiting],
             "turnaround time": [str(t) for t in turnaround],
             "total waiting time": [str(sum(waiting))],
             "total turnaround time": [str(sum(turnaround))],
             "total starting time": [str(sum(waiting))]}  # every job is there at 0
    if processes:  # a negative count prints an average of no processes
        found["average waiting time"] = [average(sum(waiting), len(processes))]
        found["average response time"] = found["average waiting time"]
        found["average turnaround time"] = [average(sum(turnaround), len(processes))]
    return found


def box_row(frames):
    return "".join(f"|_{' ' if page is None else page}_" for page in frames) + "|"


def paging_figures(program, paging):
    faults, references = paging["faults"], len(paging["references"])
    found = {"faults": [str(faults)],
             "frames": [box_row(s["frames"]) for s in paging["steps"] if s["frames"]]}
    if references:  # a negative length prints a ratio of no references
        found["fault ratio"] = ["%f" % (faults / references) if program == "farsight"
                                else average(faults, references)]  # farsight's is a double
    return found


def explained(program, explanation):
    """The figures the explanation accounts for; none for a stopped run."""
    if "stopped" in explanation:
        return {}
    if "schedule" in explanation:
        return schedule_figures(program, explanation["schedule"])
    if "paging" in explanation:
        return paging_figures(program, explanation["paging"])
    if "safety" in explanation:
        safety = explanation["safety"]
        return {"satisfied": [str(p) for p in safety["sequence"]],
                "verdict": ["processes are completed." if safety["safe"]
                            else "Unsafe state occurs."]}
    if "text" in explanation:
        return {key: [str(value)] for key, value in explanation["text"].items()}
    if "copy" in explanation and explanation["copy"]["outcome"] in ("success", "not success"):
        return {"outcome": [explanation["copy"]["outcome"]]}
    return {}

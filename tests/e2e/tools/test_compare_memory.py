"""osdemo compare translate and alloc: the textbook examples through the
command, the pinned JSON of each mode, CSV and SVG, and bad input."""
import csv
import io
import json
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

from harness import BIN, ROOT

EXAMPLES = ROOT / "docs" / "examples" / "compare"
HOLES = ["--holes", "100K,500K,200K,300K,600K"]


def compare(*args, stdin=b""):
    return subprocess.run([str(BIN / "osdemo-compare"), *map(str, args)], input=stdin,
                          capture_output=True, timeout=60)


def json_of(*args, stdin=b""):
    done = compare(*args, "--json", "-", stdin=stdin)
    assert (done.returncode, done.stderr) == (0, b""), done.stderr
    return json.loads(done.stdout)


def test_the_textbook_holes_through_the_command():
    out = json_of("alloc", *HOLES, EXAMPLES / "processes.txt")
    assert out["family"] == "alloc"
    placed = {p["policy"]: [s["hole"] for s in p["steps"]] for p in out["policies"]}
    assert placed == {"first": [1, 4, 1, None], "best": [3, 1, 2, 4],
                      "worst": [4, 1, 4, None], "next": [1, 4, 4, None]}
    first = out["policies"][0]
    assert list(first) == ["policy", "rule", "steps", "external", "internal"]
    assert first["steps"][2] == {
        "action": "alloc", "name": "P3", "size": 112 * 1024, "placed": True, "hole": 1,
        "at": None, "block": None, "map": first["steps"][2]["map"]}
    assert first["steps"][2]["map"][2] == {"start": 312 * 1024, "size": 112 * 1024,
                                           "owner": "P3"}
    assert first["external"] == {"free": 959 * 1024, "largest": 300 * 1024, "holes": 5}


def test_buddy_json_gives_blocks_and_merges_back():
    out = json_of("alloc", "--memory", "1M", "--min-block", "1K", "--policies", "buddy",
                  EXAMPLES / "buddy-requests.txt")
    steps = out["policies"][0]["steps"]
    assert [(s["action"], s["at"], s["block"]) for s in steps[:3]] == [
        ("alloc", 0, 131072), ("alloc", 262144, 262144), ("alloc", 131072, 65536)]
    assert steps[-1]["map"] == [{"start": 0, "size": 1 << 20, "owner": None}]
    assert out["policies"][0]["internal"] == 0


def test_translate_json_is_pinned_for_a_two_level_walk():
    out = json_of("translate", "--page-size", "1K", "--levels", "2", "--table",
                  EXAMPLES / "two-level-table.txt", "0x4404", "0x2400")
    assert out == {
        "family": "translate", "mode": "multilevel", "page_size": 1024,
        "addresses": [
            {"address": 0x4404, "page": 17, "offset": 4, "segment": None, "frame": 21,
             "physical": 21 * 1024 + 4, "fault": None, "tlb": None,
             "walk": [{"level": 1, "index": 2, "entry": 1, "valid": True},
                      {"level": 2, "index": 1, "entry": 21, "valid": True}]},
            {"address": 0x2400, "page": 9, "offset": 0, "segment": None, "frame": None,
             "physical": None, "fault": "level 1 entry 1 is invalid: a page fault",
             "tlb": None, "walk": [{"level": 1, "index": 1, "entry": None, "valid": False}]}],
        "tlb": None}


def test_translate_json_of_a_tlb_and_of_segments():
    out = json_of("translate", "--tlb", "2", "--table", EXAMPLES / "two-level-table.txt",
                  "--page-size", "1K", "--memory-ns", "100", "--tlb-ns", "20",
                  "0x0123", "0x0200", "0x0c10", "0x0123")
    assert out["mode"] == "tlb"
    assert [a["tlb"] for a in out["addresses"]] == ["miss", "hit", "miss", "hit"]
    assert out["tlb"] == {"entries": 2, "policy": "lru", "hits": 2, "misses": 2,
                          "hit_ratio": 0.5, "effective_access_ns": 0.5 * 120 + 0.5 * 220}
    seg = json_of("translate", "--segments", EXAMPLES / "segments.txt", "--address-bits", "14",
                  "15360", "heap:3072")
    assert seg["mode"] == "segmentation" and seg["page_size"] is None
    assert [(a["segment"], a["physical"]) for a in seg["addresses"]] == [("stack", 27648),
                                                                        ("heap", None)]
    assert "segmentation fault" in seg["addresses"][1]["fault"]


def test_the_effective_access_time_is_printed_with_its_numbers():
    done = compare("translate", "--tlb", "2", "--table", EXAMPLES / "two-level-table.txt",
                   "--page-size", "1K", "--fault-rate", "0.001", "--fault-ns", "8000000",
                   "0x0123", "0x0200", "0x0c10", "0x0123")
    assert (b"effective access time = 0.5 * (20 + 100) + 0.5 * (20 + 2 * 100) + "
            b"0.001 * 8e+06 = 8170.00 ns\n") in done.stdout


@pytest.mark.parametrize("args", [
    ["translate", "--levels", "2", "--tlb", "4", EXAMPLES / "tlb-addresses.txt"],
    ["translate", "--segments", EXAMPLES / "segments.txt", "--address-bits", "14", "100"],
    ["alloc", *HOLES, "--compact", EXAMPLES / "processes.txt"],
    ["alloc", "--memory", "1M", "--min-block", "1K", EXAMPLES / "buddy-requests.txt"],
], ids=["tlb", "segments", "holes", "buddy"])
def test_csv_and_svg_are_written_and_parse(args, tmp_path):
    done = compare(*args, "--csv", tmp_path / "out.csv", "--svg", tmp_path / "out.svg")
    assert done.returncode == 0, done.stderr
    rows = list(csv.reader(io.StringIO((tmp_path / "out.csv").read_text())))
    assert len(rows) > 1 and all(len(row) == len(rows[0]) for row in rows)
    root = ElementTree.parse(tmp_path / "out.svg").getroot()
    assert root.find("{http://www.w3.org/2000/svg}title").text


@pytest.mark.parametrize("args,stdin,message", [
    (["translate", "--page-size", "3K", "1"], b"", "--page-size: 3072 is not a power of two"),
    (["translate", "1", "0x1zz"], b"",
     "argument 2, field 1 (address): '0x1zz' is not an address from 0 to 65535"),
    (["translate", "--levels", "4", "1"], b"", "--levels: 1, 2 or 3"),
    (["translate"], b"12\n70000\n",
     "standard input: line 2, field 1 (address): '70000' is not an address"),
    (["alloc", "--memory", "1M"], b"alloc A 1K\nfree B\n",
     "standard input: line 2, field 2 (name): 'B' holds no block to free"),
    (["alloc", "--holes", "1K,2Z", "1K"], b"", "--holes, field 2 (size): '2Z' is not a size"),
    (["alloc", "1K"], b"", "give one of --holes, --partitions or --memory"),
])
def test_bad_input_is_one_line_and_status_1(args, stdin, message):
    done = compare(*args, stdin=stdin)
    assert done.returncode == 1 and done.stdout == b""
    assert done.stderr.decode().startswith("osdemo compare: " + message)
    assert done.stderr.count(b"\n") == 1

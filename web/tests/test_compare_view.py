"""?compare=sched|paging|disk|deadlock|translate|alloc: the results beside the editable input
are `osdemo compare --json` of that input with those options, after the page
opens and after every edit; bad input gets the command's message."""
import json

import pytest

from study_page import drive_views, tool

# The command's options for the page's ones.
FLAGS = {"quantum": "--quantum", "switch_cost": "--switch-cost", "rr_order": "--rr-order",
         "mlfq_quanta": "--mlfq-quanta", "mlfq_boost": "--mlfq-boost", "aging": "--aging",
         "frames": "--frames",
         "head": "--head", "cylinders": "--cylinders", "direction": "--direction",
         "page_size": "--page-size", "address_bits": "--address-bits", "levels": "--levels",
         "tlb": "--tlb", "tlb_policy": "--tlb-policy", "memory_ns": "--memory-ns",
         "tlb_ns": "--tlb-ns", "holes": "--holes"}


def command_options(view, tmp_path):
    """The command's options for the options the page compared with."""
    options = []
    for name, value in view["options"].items():
        if name in ("table", "segments"):  # a table, a file of the command's
            (tmp_path / f"{name}.txt").write_text(value)
            options += [f"--{name}", tmp_path / f"{name}.txt"]
        elif name == "policies":
            options += ["--policies", ",".join(value)]
        else:
            options += [FLAGS[name], str(value)]
    return options


def native(family, view, tmp_path):
    """osdemo compare on the input and options the page compared, the input
    piped in as a file would hold it."""
    done = tool("osdemo-compare", family, "--json", tmp_path / "out.json",
                *command_options(view, tmp_path),
                answers=view["input"].encode(), cwd=tmp_path)
    if done.returncode != 0:
        return done.stderr.decode()
    return json.loads((tmp_path / "out.json").read_text())


# Each family's edits: a cell changed, a row added and filled, a policy left out.
EDITS = {
    "sched": [{"fill": '[aria-label="process 2, burst"]', "value": "12"},
              {"click": "button[data-add]"},
              {"fill": '[aria-label="process 5, process"]', "value": "P5"},
              {"fill": '[aria-label="process 5, arrival"]', "value": "6"},
              {"fill": '[aria-label="process 5, burst"]', "value": "2"},
              {"fill": "#compare-option-quantum", "value": "3"},
              {"select": "#compare-option-rr_order", "value": "preempted-first"},
              {"fill": "#compare-option-mlfq_quanta", "value": "3,6"},
              {"fill": "#compare-option-aging", "value": "2"}, {"click": "#policy-mlfq"}],
    "paging": [{"fill": '[aria-label="reference 5, page"]', "value": "9"},
               {"click": '[aria-label="Remove reference 12"]'},
               {"fill": "#compare-option-frames", "value": "2-5"}, {"click": "#policy-random"}],
    "disk": [{"fill": "#compare-option-head", "value": "100"},
             {"fill": '[aria-label="request 3, cylinder"]', "value": "199"}, {"click": "#policy-sstf"}],
    "deadlock": [{"fill": '[aria-label="request 2, request"]', "value": "0 2 0"},
                 {"fill": '[aria-label="process 2, waiting"]', "value": "1 0 0"}],
    "translate": [{"fill": '[aria-label="entry 3, frame"]', "value": "30"},
                  {"fill": '[aria-label="address 2, address"]', "value": "2100"},
                  {"fill": "#compare-option-tlb", "value": "1"},
                  {"select": "#compare-option-tlb_policy", "value": "fifo"}],
    "alloc": [{"fill": '[aria-label="process 4, size"]', "value": "300K"},
              {"fill": "#compare-option-holes", "value": "100K,500K,200K,300K"},
              {"click": "#policy-next"}],
}


def test_translating_through_the_segment_table_is_the_commands(tmp_path):
    steps = [{"select": "#compare-option-through", "value": "segment table"},
             {"fill": '[aria-label="address 1, address"]', "value": "stack:1024"},
             {"fill": '[aria-label="segment 2, limit"]', "value": "1K"}]
    view = drive_views([{"query": "?compare=translate", "steps": steps}])[0][-1]["compare"]
    assert view["error"] is None and view["json"]["mode"] == "segmentation"
    assert view["json"] == native("translate", view, tmp_path)


@pytest.mark.parametrize("family", EDITS)
def test_the_results_are_the_commands_for_the_input_before_and_after_edits(family, tmp_path):
    steps = [{"read": True}] + EDITS[family]
    first, *_, last = drive_views([{"query": f"?compare={family}", "steps": steps}])[0]
    for view in first["compare"], last["compare"]:
        assert view["error"] is None
        assert view["json"] == native(family, view, tmp_path)
        assert view["svg"]
    assert first["compare"]["input"] != last["compare"]["input"]


def test_the_page_opens_on_the_textbook_holes_with_their_placements():
    view = drive_views([{"query": "?compare=alloc", "steps": [{"read": True}]}])[0][-1]["compare"]
    holes = {p["policy"]: [s["hole"] for s in p["steps"]] for p in view["json"]["policies"]}
    assert holes == {"first": [1, 4, 1, None], "best": [3, 1, 2, 4], "worst": [4, 1, 4, None],
                     "next": [1, 4, 4, None]}


def test_the_edited_input_is_what_was_typed():
    views = drive_views([{"query": "?compare=sched", "steps": EDITS["sched"]}])[0]
    view = views[-1]["compare"]
    assert view["input"] == "P1 0 8 3\nP2 1 12 1\nP3 2 9 4\nP4 3 5 2\nP5 6 2"
    assert view["options"]["policies"] == ["fcfs", "sjf", "srtf", "priority",
                                           "priority-preemptive", "rr"]
    assert view["options"]["quantum"] == 3
    waiting = view["tables"][1]
    assert [row[0] for row in waiting["rows"]] == ["P1", "P2", "P3", "P4", "P5"]
    assert waiting["header"] == ["process"] + view["options"]["policies"]


# The command names the line and field of its input; the page names the
# table's cell it came from and marks it.
@pytest.mark.parametrize("family, cell, value, line_and_field", [
    ("sched", "process 3, arrival", "soon", "line 3, field 2 (arrival)"),
    ("disk", "request 2, cylinder", "far", "line 1, field 2 (cylinder)"),
    ("paging", "reference 4, page", "x", "line 1, field 4 (page)"),
])
def test_bad_input_gets_the_commands_message_with_its_cell_named_and_marked(
        family, cell, value, line_and_field, tmp_path):
    steps = [{"fill": f'[aria-label="{cell}"]', "value": value}]
    view = drive_views([{"query": f"?compare={family}", "steps": steps}])[0][-1]["compare"]
    message = native(family, view, tmp_path)
    named = cell if family == "sched" else cell.split(",")[0]
    assert message == f"osdemo compare: standard input: {view['error'].replace(named, line_and_field)}\n"
    assert view["error"].startswith(f"{named}: '{value}' is not a whole number")
    assert view["invalid"] == [cell]
    assert view["json"] is None


@pytest.mark.parametrize("family", ["sched", "paging"])
def test_the_results_download_as_the_commands_json_csv_and_svg(family, tmp_path):
    [(snapshots, exports)] = drive_views([{"query": f"?compare={family}",
                                           "steps": [{"exports": True}]}], exports=True)
    view = snapshots[-1]["compare"]
    done = tool("osdemo-compare", family, "--json", "out.json", "--csv", "out.csv", "--svg", "out.svg",
                *command_options(view, tmp_path), answers=view["input"].encode(), cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert {e: exports[e]["name"] for e in exports} == {e: f"compare-{family}.{e}" for e in ("json", "csv", "svg")}
    assert json.loads(exports["json"]["text"]) == json.loads((tmp_path / "out.json").read_text())
    assert exports["csv"]["text"] == (tmp_path / "out.csv").read_text()
    assert exports["svg"]["text"] == (tmp_path / "out.svg").read_text()


def test_an_unknown_family_lists_the_four():
    view = drive_views([{"query": "?compare=memory"}])[0][-1]["compare"]
    assert view["error"] == 'There is no family of policies named "memory".'


def test_on_a_phone_nothing_scrolls_sideways():
    phone = {"width": 375, "height": 800}
    queries = [f"?compare={family}" for family in EDITS] + ["?practice=paging:lru&seed=3"]
    views = drive_views([{"query": query, "viewport": phone} for query in queries])
    assert [snapshots[-1]["width"] for snapshots in views] == [375] * len(queries)

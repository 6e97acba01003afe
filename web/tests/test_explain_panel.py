"""The "Explain this run" panel: for a seeded case of every program, run in
the page with the case's answers, the panel shows what `osdemo explain
--json --svg` gives for the same run: the same steps and notes, the chart's
texts, and tables whose figures are the JSON's. Next and Back mark the step,
its bar or column of the chart and its row or column of the tables."""
import base64
import json
import re
import shutil
import xml.etree.ElementTree as ElementTree

import pytest

from study_page import drive_views, tool
from tools import PROGRAMS, make_suite

# dupargs takes its file names as arguments, which the page asks before the
# run; its explanation is the copiers' one, shown here for dupask.
IN_THE_PAGE = [name for name in PROGRAMS if name != "dupargs"]
DIAGRAMS = ("flatcat", "usercat", "roottree")
SVG = "{http://www.w3.org/2000/svg}"


@pytest.fixture(scope="module")
def runs(tmp_path_factory):
    """Each program's first seeded case: its panel in the page and the native
    explanation of the same answers."""
    cases, scripts = {}, []
    for name in IN_THE_PAGE:
        base = tmp_path_factory.mktemp(name)
        make_suite(base / "suite", name, "page")
        case = sorted(p for p in (base / "suite").iterdir() if p.is_dir())[0]
        work = base / "work"
        work.mkdir()
        steps = []
        if (case / "files").is_dir():
            shutil.copytree(case / "files", work, dirs_exist_ok=True)
            steps.append({"upload": [{"name": f.name, "base64": base64.b64encode(f.read_bytes()).decode()}
                                     for f in sorted((case / "files").iterdir())]})
        answers = (case / "answers").read_bytes()
        steps.append({"paste": answers.decode("latin-1")})
        # The diagrams draw on the PNG screen, as the page's canvas.
        env = {"OSDEMO_SCREEN": "png:screen.png"} if name in DIAGRAMS else {}
        done = tool("osdemo-explain", "--json", "explain.json", "--svg", "explain.svg", name,
                    answers=answers, cwd=work, env=env)
        assert (work / "explain.json").is_file(), done.stderr
        cases[name] = (work / "explain.json", work / "explain.svg")
        scripts.append({"query": f"?program={name}", "steps": steps})
    panels = [snapshots[-1]["explain"] for snapshots in drive_views(scripts)]
    return {name: (panel, *cases[name]) for name, panel in zip(IN_THE_PAGE, panels)}


def svg_texts(svg):
    return [t.text for t in ElementTree.fromstring(svg).iter(f"{SVG}text")]


@pytest.mark.parametrize("name", IN_THE_PAGE)
def test_the_panel_shows_the_explanation_of_the_run(runs, name):
    panel, json_file, svg_file = runs[name]
    explained = json.loads(json_file.read_text())
    assert panel["heading"][0] == "Explain this run"
    assert panel["steps"] == [step["text"] for step in explained["steps"]]
    if explained["notes"]:
        assert explained["notes"] in panel["lists"]
    if "stopped" in explained:
        assert f"The run stopped early: {explained['stopped']}" in panel["paragraphs"]
    if "schedule" in explained and explained["schedule"]["segments"] or "paging" in explained:
        assert svg_texts(panel["svg"]) == svg_texts(svg_file.read_text())
    else:
        assert panel["svg"] is None
    tables = panel["tables"]
    if "schedule" in explained:
        assert tables[0]["header"] == ["process", "arrival", "burst", "finish", "turnaround", "waiting"]
        assert tables[0]["rows"] == [[p["name"]] + [str(p[k]) for k in tables[0]["header"][1:]]
                                     for p in explained["schedule"]["processes"]]
    elif "paging" in explained:
        check_frame_table(tables[0], explained["paging"])
    elif "safety" in explained:
        check_safety_tables(tables, explained["safety"])


def check_frame_table(table, paging):
    steps = paging["steps"]
    assert table["header"] == ["reference"] + [str(s["reference"]) for s in steps]
    frame = lambda s, f: s["frames"][f] if f < len(s["frames"]) else None  # noqa: E731
    expected = [[f"frame {f + 1}"] + ["-" if frame(s, f) is None else str(frame(s, f)) for s in steps]
                for f in range(paging["frames"])]
    expected.append(["fault"] + ["F" if s["fault"] else "-" for s in steps])
    expected.append(["victim"] + ["" if s["victim"] is None else str(s["victim"]) for s in steps])
    assert table["rows"] == expected
    # The page each fault loaded stands out.
    assert table["marked"][:paging["frames"]] == [
        [False] + [s["fault"] and frame(s, f) == s["reference"] for s in steps]
        for f in range(paging["frames"])]


def check_safety_tables(tables, safety):
    need, examinations = tables[0], tables[1]
    assert need["rows"] == [[f"P{i + 1}"] + [str(v) for v in row] for i, row in enumerate(safety["need"])]
    vector = lambda values: "(" + ", ".join(map(str, values)) + ")"  # noqa: E731
    assert [row[1:] for row in examinations["rows"]] == [
        [f"P{s['process']}", vector(s["work"]), "yes" if s["can_finish"] else "no",
         vector(s["work_after"]) if s["can_finish"] else ""] for s in safety["steps"]]


# Typed answers of a textbook round robin and of a paging run.
TURNQUE = "3\nA 0 5\nB 1 3\nC 2 4\n2\n"
FARSIGHT = "5\n3\n1 2 3 1 4\n"


def test_next_and_back_mark_the_step_in_the_list_the_chart_and_the_table():
    # By keyboard alone: Next and Back are buttons pressed with Enter and Space.
    steps = [{"paste": TURNQUE}, {"focus": '[data-step="next"]'}, {"press": "Enter", "read": True},
             {"press": "Enter"}, {"press": " ", "read": True}, {"focus": '[data-step="back"]'},
             {"press": "Enter", "read": True}]
    first, third, second = drive_views([{"query": "?program=turnque", "steps": steps}])[0][:3]
    panel = third["explain"]
    assert panel["current"] == 2
    assert panel["at"] == f"Step 3 of {len(panel['steps'])}: {panel['steps'][2]}"
    assert (first["explain"]["current"], second["explain"]["current"]) == (0, 1)
    assert (first["explain"]["back"], panel["back"], panel["next"]) == (True, False, False)
    # Step 3 is a decision at time 2: B's bar from 2 to 4 (the chart's
    # rectangles: the background, then a bar per stretch of time) and B's row.
    assert re.match(r"at 2:", panel["steps"][2])
    assert panel["chartMarks"] == [2]
    assert [row[0] for row in panel["tables"][0]["atStep"]] == [False, False, True, False]


def test_back_and_next_stand_under_the_chart_and_keep_the_focus_at_the_last_step():
    # turnque's twelve steps by Next alone: at the last, Next is disabled
    # and the focus is on Back, still on the controls.
    steps = [{"paste": TURNQUE, "read": True}, {"focus": '[data-step="next"]'},
             *[{"press": "Enter"}] * 12]
    snapshots = drive_views([{"query": "?program=turnque", "viewport": {"width": 1280, "height": 720},
                              "steps": steps}])[0]
    assert 0 <= snapshots[0]["explain"]["controlsBelowChart"] < 40
    panel = snapshots[-1]["explain"]
    assert len(panel["steps"]) == 12
    assert panel["current"] == 11 and panel["next"] is True
    assert panel["focused"] == "back"


def test_a_paging_step_marks_its_column_of_the_frame_table():
    steps = [{"paste": FARSIGHT}, {"click": '[data-step="next"]'}, {"click": '[data-step="next"]'},
             {"click": '[data-step="next"]', "read": True}]
    panel = drive_views([{"query": "?program=farsight", "steps": steps}])[0][0]["explain"]
    assert panel["current"] == 2
    table = panel["tables"][0]
    # The header row and every row of the table: the third reference's column.
    assert all(row == [False] + [c == 3 for c in range(6)] for row in table["atStep"])
    # In the chart: that column's cells, the header's and the five rows'.
    assert len(panel["chartMarks"]) == 6


def test_a_file_of_fifty_megabytes_is_explained_and_so_is_the_next_run(tmp_path):
    # The record and the file go to the study module through its heap, not
    # its stack, which could not hold them; the next run is explained too.
    big, small = tmp_path / "big.txt", tmp_path / "small.txt"
    big.write_bytes(b"the quick brown fox\r\njumps\n" * (50 * 2**20 // 27))
    small.write_bytes(b"one\r\n")
    native = tool("osdemo-explain", "--json", "explain.json", "texttaly", answers=b"big.txt\nx\n",
                  cwd=tmp_path)
    assert (tmp_path / "explain.json").is_file(), native.stderr
    steps = [{"upload": [{"path": str(big)}, {"path": str(small)}]},
             {"paste": "big.txt\nx\n", "read": True}, {"paste": "small.txt\nx\n"}]
    large, after = drive_views([{"query": "?program=texttaly", "steps": steps}])[0][:2]
    explained = json.loads((tmp_path / "explain.json").read_text())
    assert large["explain"]["steps"] == [step["text"] for step in explained["steps"]]
    assert after["explain"]["heading"] == ["Explain this run"]
    assert "small.txt" in after["explain"]["steps"][0]

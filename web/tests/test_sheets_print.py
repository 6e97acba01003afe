"""osdemo practice's worksheet and key printed on Letter and A4 paper in
Chromium: nothing is cut at the right margin, however long the rule."""
import json
import os
import subprocess
from pathlib import Path

import pytest

BIN = Path(os.environ["OSDEMO_BIN"])
PRINTER = Path(__file__).with_name("print.mjs")
# The printable width in CSS pixels (96 a inch) with 15 mm margins.
PAPERS = [{"name": "Letter", "width": round(8.5 * 96 - 2 * 15 / 25.4 * 96)},
          {"name": "A4", "width": round((210 - 2 * 15) / 25.4 * 96)}]


@pytest.mark.parametrize("topic", ["sched:rr", "turnque", "paging:clock", "deadlock"])
def test_a_printed_sheet_and_key_fit_the_paper(tmp_path, topic):
    sheet, key = tmp_path / "sheet.html", tmp_path / "key.html"
    done = subprocess.run([str(BIN / "osdemo-practice"), "--seed", "print", "--student", "s1",
                           "--count", "2", "--worksheet", sheet, "--key", key, topic],
                          capture_output=True, timeout=60)
    assert done.returncode == 0, done.stderr
    for printed in (sheet, key):
        run = subprocess.run(["node", str(PRINTER)], capture_output=True, text=True, timeout=120,
                             input=json.dumps({"file": str(printed), "papers": PAPERS}))
        assert run.returncode == 0, run.stderr
        for paper, layout in json.loads(run.stdout).items():
            where = f"{printed.name} on {paper}"
            assert layout["scrollWidth"] <= layout["width"], where
            assert layout["right"] <= layout["width"], where
            assert layout["pdf"] > 1000, where

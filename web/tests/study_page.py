"""Drives the page's study views (study.mjs) and runs the study tools of the
native build on the same input, for the tests of the explanation panel, the
comparisons and practice in the page."""
import json
import subprocess
from pathlib import Path
from urllib.parse import urlsplit

from harness import BIN
from page import PAGE

DRIVER = Path(__file__).with_name("study.mjs")


def drive_views(scripts, exports=False):
    """Runs the sessions; checks that each asked for nothing outside the page
    and raised no script error. Returns each session's snapshots (with
    exports, each session's snapshots and downloads read)."""
    done = subprocess.run(["node", str(DRIVER)],
                          input=json.dumps([dict(page=str(PAGE), **s) for s in scripts]),
                          capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    results = json.loads(done.stdout)
    for result in results:
        outside = [u for u in result["requests"] if urlsplit(u).scheme not in ("file", "data", "blob")]
        assert outside == [], f"the page asked for {outside}"
        assert result["errors"] == [], f"the page's script failed: {result['errors']}"
    if exports:
        return [(result["snapshots"], result["exports"]) for result in results]
    return [result["snapshots"] for result in results]


def tool(name, *args, answers=b"", cwd=None, env=None):
    """A study tool of the native build (osdemo-explain, -compare, -practice)."""
    return subprocess.run([str(BIN / name), *map(str, args)], input=answers, cwd=cwd,
                          capture_output=True, timeout=120,
                          env={"PATH": "/usr/bin:/bin", "LANG": "C", "HOME": str(cwd or "/"),
                               **(env or {})})

"""The include check of .ci/lint: every #include held to docs/architecture.md's
"May use" column, on this tree and on a small one that breaks it."""
import shutil
import subprocess

from harness import ROOT

CHECK = ROOT / ".ci" / "includes"


def check(tree):
    return subprocess.run([str(CHECK), str(tree)], capture_output=True, text=True, timeout=60)


def test_this_tree_keeps_to_the_table():
    done = check(ROOT)
    assert (done.returncode, done.stderr) == (0, "")


def test_an_include_the_table_forbids_is_named_with_its_line(tmp_path):
    (tmp_path / "docs").mkdir()
    shutil.copy(ROOT / "docs" / "architecture.md", tmp_path / "docs")
    files = {
        "console/terminal.h": "#pragma once\n",
        "study/engines/sched/run.cpp": '#include <vector>\n\n#include "study/frames.h"\n'
                                       '#include "console/terminal.h"\n',
        "study/explain/read.cpp": "#include <console/terminal.h>\n",
        "practice/topic.cpp": '#include "study/mistakes/problem.h"\n#include "grading/grade/suite.h"\n',
        "sched/inorder.cpp": '#include "console.h"\n#include "console/terminal.h"\n',
        "fileutil/texttaly.cpp": '#include "console.h"\n#include "textfile.h"\n',
        "tests/unit/any_test.cpp": '#include "console/terminal.h"\n#include "grading/grade/suite.h"\n',
    }
    for path, text in files.items():
        (tmp_path / path).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / path).write_text(text)
    subprocess.run(["git", "init", "-q", str(tmp_path)], check=True)
    subprocess.run(["git", "-C", str(tmp_path), "add", "."], check=True)
    done = check(tmp_path)
    assert done.returncode == 1
    assert sorted(done.stderr.splitlines()) == [
        'practice/topic.cpp:2: practice/ may not include "grading/grade/suite.h"',
        'sched/inorder.cpp:2: sched/ may not include "console/terminal.h"',
        'study/engines/sched/run.cpp:4: study/ may not include "console/terminal.h"',
        'study/explain/read.cpp:1: study/ may not include "console/terminal.h"',
    ]

"""The arguments field, read as a shell reads a command line; dupargs asks for
its arguments before it starts."""
import base64
import json
import subprocess
from pathlib import Path

import pytest

from harness import run
from page import native_screens, session

SPLITTER = Path(__file__).resolve().parents[1] / "page" / "arguments.js"

CASES = [
    ("in.txt out.txt", ["in.txt", "out.txt"]),
    ("  in.txt\tout.txt  ", ["in.txt", "out.txt"]),
    ('"my notes.txt" copy.txt', ["my notes.txt", "copy.txt"]),
    ("'my notes.txt' 'a \"b\"'", ["my notes.txt", 'a "b"']),
    ("my\\ notes.txt x", ["my notes.txt", "x"]),
    ('"a\\"b" "c\\d" "e\\\\f"', ['a"b', "c\\d", "e\\f"]),
    ("''  \"\" x", ["", "", "x"]),
    ("pre'fix'\"es\" $HOME *", ["prefixes", "$HOME", "*"]),
    ("", []),
]
BROKEN = ['"my notes.txt copy.txt', "it's"]


def split(texts):
    script = (f"require('vm').runInThisContext(require('fs').readFileSync({json.dumps(str(SPLITTER))}, 'utf8'));"
              f"console.log(JSON.stringify({json.dumps(texts)}.map(splitArguments)))")
    done = subprocess.run(["node", "-e", script], capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def test_the_field_splits_as_a_shell_does():
    assert split([text for text, _ in CASES]) == [{"words": words} for _, words in CASES]


def test_an_unclosed_quote_is_an_error():
    assert all(set(result) == {"error"} for result in split(BROKEN))


@pytest.mark.parametrize("name", ["my notes.txt", "plain.txt"])
def test_dupargs_asks_first_and_copies_a_file_with_a_quoted_name(tmp_path, name):
    source = b"one\ntwo\n"
    uploads = [{"name": name, "base64": base64.b64encode(source).decode()}]
    page = session("dupargs", arguments=f'"{name}" copy.txt', uploads=uploads,
                   downloads=["copy.txt"])
    # Before the arguments: nothing run, nothing said but the question.
    assert page["focused"] == "arguments"
    assert page["opened"] == {"waiting": "arguments", "messages": "", "status": "",
                              "state": "Type the arguments for dupargs and press Enter."}
    (tmp_path / name).write_bytes(source)
    native = run("dupargs", args=(name, "copy.txt"), cwd=tmp_path)
    assert page["status"] == str(native.status) == "0"
    assert base64.b64decode(page["downloads"]["copy.txt"]) == (tmp_path / "copy.txt").read_bytes()
    assert native_screens("dupargs", [], page["snapshots"], args=(name, "copy.txt"),
                          cwd=tmp_path) == 0


def test_arguments_that_cannot_be_read_are_refused_and_the_field_keeps_the_focus():
    page = session("dupargs", arguments=['"missing.txt out.txt', "missing.txt out.txt"])
    assert page["argumentsRefused"] == [{
        "error": 'The arguments cannot be read: a " quote is not closed.',
        "waiting": "arguments", "focused": "arguments"}]
    assert page["messages"] == "dupargs: missing.txt: No such file or directory\n"

import os
import subprocess

import pytest

from harness import program, run, terminal_is_normal

PROMPT = "enter the file name: "


def report(words, lines, chars):
    return (f"\nnumber of words : {words}\nnumber of lines : {lines}"
            f"\nnumber of chars : {chars}")


@pytest.mark.parametrize("content, words, lines, chars", [
    # Two CR LF lines: 4 spaces and 2 line feeds; the full stop and the digit are no letters.
    (bytes.fromhex("54686520636174207361742E0D0A4F6E2032206D6174730D0A"), 6, 2, 15),
    (b"", 0, 0, 0),
    (b"a  b", 2, 0, 2),
    # A tab separates nothing; nothing after the Ctrl-Z counts.
    (bytes.fromhex("6F6E650974776F0D0A0D0A781A79207A0D0A"), 2, 2, 7),
    # 255 is data, not the end of the file.
    (bytes.fromhex("6162FF63640D0A"), 1, 1, 4),
    (b"\r\r\r\n", 1, 1, 0),
    (bytes(b for b in range(256) if b != 26), 2, 1, 52),
])
def test_counts(tmp_path, content, words, lines, chars):
    (tmp_path / "in.txt").write_bytes(content)
    result = run("texttaly", "in.txt\n", cwd=tmp_path)
    assert result.text == PROMPT + report(words, lines, chars)
    assert result.stderr == b""
    assert result.status == 0


def test_counts_beyond_16_bits(tmp_path):
    (tmp_path / "big.txt").write_bytes(b"ab cd\r\n" * 40000 + b"Z" * 70000)
    result = run("texttaly", "big.txt\n", cwd=tmp_path)
    assert result.text == PROMPT + report(80000, 40000, 230000)


def peak_kib(tmp_path, name):
    """The program's maximum resident memory, counting the named file."""
    child = subprocess.Popen([program("texttaly")], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, cwd=tmp_path)
    child.stdin.write(name.encode() + b"\n")
    child.stdin.close()
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    assert child.returncode == 0
    return output, usage.ru_maxrss


def test_memory_does_not_grow_with_the_file(tmp_path):
    (tmp_path / "small").write_bytes(b"a\n")
    with open(tmp_path / "large", "wb") as large:
        large.truncate(64 << 20)  # zero bytes, stored sparsely
    _, small_kib = peak_kib(tmp_path, "small")
    output, large_kib = peak_kib(tmp_path, "large")
    assert output.decode() == PROMPT + report(0, 0, 0)
    assert large_kib - small_kib < 4096


@pytest.mark.parametrize("name, reason", [
    ("missing.txt", "No such file or directory"),
    (".", "Is a directory"),
])
def test_file_that_cannot_be_read(tmp_path, name, reason):
    result = run("texttaly", name + "\n", cwd=tmp_path)
    assert result.text == PROMPT
    assert result.error == f"texttaly: {name}: {reason}\n"
    assert result.status == 1


def test_name_length(tmp_path):
    (tmp_path / ("n" * 59)).write_bytes(b"a b\n")
    assert run("texttaly", "n" * 59 + "\n", cwd=tmp_path).text == PROMPT + report(2, 1, 2)
    result = run("texttaly", "n" * 60 + "\n", cwd=tmp_path)
    assert result.text == PROMPT
    assert result.error == f'texttaly: the file name holds at most 59 characters (got "{"n" * 40}...")\n'
    assert result.status == 1


def test_terminal_run_waits_for_a_key(screen, tmp_path):
    (tmp_path / "in.txt").write_bytes(b"The cat sat.\r\nOn 2 mats\r\n")
    s = screen("texttaly", cwd=tmp_path)
    s.wait_for(PROMPT)
    assert s.cursor == (22, 1)
    s.answer("in.txt")
    s.wait_for("number of chars : 15")
    assert s.rows()[:5] == [PROMPT + "in.txt", "", "number of words : 6",
                            "number of lines : 2", "number of chars : 15"]
    s.assert_waiting()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)

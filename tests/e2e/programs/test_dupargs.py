import os
import random
import subprocess

import pytest

from harness import program, run, terminal_is_normal

WRONG_COUNT = "invalid number of arguements "


def copied(source):
    """Text mode on both sides: carriage returns dropped, Ctrl-Z ends the
    source, each line feed written as CR LF."""
    return source.split(b"\x1a")[0].replace(b"\r", b"").replace(b"\n", b"\r\n")


@pytest.mark.parametrize("source, copy", [
    (bytes.fromhex("61620D0A63"), bytes.fromhex("61620D0A63")),
    (bytes.fromhex("780A790D7A1A7171"), bytes.fromhex("780D0A797A")),
    (b"", b""),
    (b"\xff\x00\xfe\r\n", b"\xff\x00\xfe\r\n"),
])
def test_copy(tmp_path, source, copy):
    (tmp_path / "src").write_bytes(source)
    (tmp_path / "dst").write_bytes(b"old content that must go")
    result = run("dupargs", args=("src", "dst"), cwd=tmp_path)
    assert result.text == "success"
    assert result.stderr == b""
    assert result.status == 0
    assert (tmp_path / "dst").read_bytes() == copy


def test_long_copy_matches_the_rule(tmp_path):
    rng = random.Random(3)
    source = bytes(rng.choice(b"xyz \r\n\r\n\xff") for _ in range(500_000))
    (tmp_path / "src").write_bytes(source)
    assert run("dupargs", args=("src", "dst"), cwd=tmp_path).text == "success"
    assert (tmp_path / "dst").read_bytes() == copied(source)


@pytest.mark.parametrize("args", [(), ("src",), ("src", "dst", "more")])
def test_wrong_number_of_arguments(tmp_path, args):
    (tmp_path / "src").write_bytes(b"x")
    result = run("dupargs", args=args, cwd=tmp_path)
    assert result.text == WRONG_COUNT
    assert result.status == 2
    assert sorted(p.name for p in tmp_path.iterdir()) == ["src"]


@pytest.mark.parametrize("source, destination, message", [
    ("missing", "dst", "missing: No such file or directory"),
    ("src", "nodir/dst", "nodir/dst: No such file or directory"),
    ("src", "src", "src and src are the same file"),
    ("src", "hard", "src and hard are the same file"),
    ("src", "soft", "src and soft are the same file"),
    ("src", "/dev/full", "/dev/full: No space left on device"),
])
def test_not_success(tmp_path, source, destination, message):
    (tmp_path / "src").write_bytes(b"keep me\r\n")
    os.link(tmp_path / "src", tmp_path / "hard")
    os.symlink("src", tmp_path / "soft")
    result = run("dupargs", args=(source, destination), cwd=tmp_path)
    assert result.text == "not success"
    assert result.error == f"dupargs: {message}\n"
    assert result.status == 1
    assert (tmp_path / "src").read_bytes() == b"keep me\r\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["hard", "soft", "src"]


def test_closed_pipe_is_not_success(tmp_path):
    (tmp_path / "src").write_bytes(b"line\r\n" * 100_000)
    read_end, write_end = os.pipe()
    os.close(read_end)
    done = subprocess.run([program("dupargs"), "src", f"/dev/fd/{write_end}"], cwd=tmp_path,
                          pass_fds=(write_end,), capture_output=True, timeout=20)
    os.close(write_end)
    assert done.stdout == b"not success"
    assert done.stderr == f"dupargs: /dev/fd/{write_end}: Broken pipe\n".encode()
    assert done.returncode == 1


def test_terminal_success_on_a_cleared_screen(screen, tmp_path):
    (tmp_path / "src").write_bytes(b"ab\r\nc")
    s = screen("dupargs", args=("src", "dst"), cwd=tmp_path)
    status, settings = s.wait_end()  # no key wait
    assert s.rows()[0] == "success"
    assert status == 0
    assert (tmp_path / "dst").read_bytes() == b"ab\r\nc"


def test_terminal_wrong_count_waits_for_a_key(screen, tmp_path):
    s = screen("dupargs", args=("one",), cwd=tmp_path)
    s.wait_for(WRONG_COUNT)
    assert s.cursor == (30, 1)
    s.assert_waiting()
    s.key("q")
    status, settings = s.wait_end()
    assert status == 2
    assert terminal_is_normal(settings)

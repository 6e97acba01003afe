import os
import random
import signal
import time

import pytest

from harness import run, terminal_is_normal

PROMPTS = "enter the source file name : enter the destination file name : "


def doubled(source):
    """Text mode on both sides: carriage returns dropped, Ctrl-Z ends the
    source, every character written twice, each line feed as CR LF."""
    text = source.split(b"\x1a")[0].replace(b"\r", b"")
    return bytes(c for c in text for _ in (0, 1)).replace(b"\n", b"\r\n")


def mixed_bytes(size):
    rng = random.Random(7)
    return bytes(rng.choice(b"ab \r\n\xff\x00\r\n") for _ in range(size))


@pytest.mark.parametrize("source, copy", [
    (bytes.fromhex("61620D0A63"), bytes.fromhex("616162620D0A0D0A6363")),
    (bytes.fromhex("48690D0A"), bytes.fromhex("484869690D0A0D0A")),
    (b"", b""),
    # A lone line feed, a lone carriage return, then Ctrl-Z and more.
    (bytes.fromhex("780A790D7A1A7171"), bytes.fromhex("78780D0A0D0A79797A7A")),
    (b"\xff\n", b"\xff\xff\r\n\r\n"),
])
def test_copy(tmp_path, source, copy):
    (tmp_path / "src").write_bytes(source)
    (tmp_path / "dst").write_bytes(b"old content that must go")
    result = run("dupask", "src dst\n", cwd=tmp_path)
    assert result.text == PROMPTS
    assert result.stderr == b""
    assert result.status == 0
    assert (tmp_path / "dst").read_bytes() == copy
    assert (tmp_path / "src").read_bytes() == source


def test_long_copy_matches_the_rule(tmp_path):
    source = mixed_bytes(300_000)
    (tmp_path / "src").write_bytes(source)
    assert run("dupask", "src dst\n", cwd=tmp_path).status == 0
    assert (tmp_path / "dst").read_bytes() == doubled(source)


def make_links(directory):
    os.link(directory / "src", directory / "hard")
    os.symlink("src", directory / "soft")


@pytest.mark.parametrize("destination, message", [
    ("src", "src and src are the same file"),
    ("hard", "src and hard are the same file"),
    ("soft", "src and soft are the same file"),
    ("/dev/full", "/dev/full: No space left on device"),
    ("nodir/dst", "nodir/dst: No such file or directory"),
])
def test_refused_or_failed_copy(tmp_path, destination, message):
    (tmp_path / "src").write_bytes(b"keep me\r\n")
    make_links(tmp_path)
    result = run("dupask", f"src {destination}\n", cwd=tmp_path)
    assert result.text == PROMPTS
    assert result.error == f"dupask: {message}\n"
    assert result.status == 1
    assert (tmp_path / "src").read_bytes() == b"keep me\r\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["hard", "soft", "src"]


def test_missing_source_creates_nothing(tmp_path):
    result = run("dupask", "missing dst\n", cwd=tmp_path)
    assert result.text == PROMPTS
    assert result.error == "dupask: missing: No such file or directory\n"
    assert result.status == 1
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize("answers, stdout, what", [
    ("s" * 60 + " dst\n", "enter the source file name : ", "the source file name"),
    ("src " + "d" * 60 + "\n", PROMPTS, "the destination file name"),
])
def test_long_names_are_bad_input(tmp_path, answers, stdout, what):
    (tmp_path / "src").write_bytes(b"x")
    result = run("dupask", answers, cwd=tmp_path)
    assert result.text == stdout
    assert result.error.startswith(f"dupask: {what} holds at most 59 characters")
    assert result.status == 1
    assert sorted(p.name for p in tmp_path.iterdir()) == ["src"]


def test_terminal_run_waits_for_a_key_after_the_copy(screen, tmp_path):
    (tmp_path / "src").write_bytes(b"Hi\r\n")
    s = screen("dupask", cwd=tmp_path)
    s.wait_for("enter the source file name : ")
    s.answer("src")
    s.wait_for("enter the destination file name : ")
    s.answer("dst")
    s.assert_waiting()
    assert (tmp_path / "dst").read_bytes() == b"HHii\r\n\r\n"  # closed before the key wait
    assert s.rows()[:2] == ["enter the source file name : src",
                            "enter the destination file name : dst"]
    s.key("q")
    status, settings = s.wait_end()
    assert status == 0
    assert terminal_is_normal(settings)


def test_ctrl_c_in_the_middle_of_a_copy_keeps_the_destination(screen, tmp_path):
    """On a terminal, Ctrl-C while the source (a named pipe) is still being
    read removes the temporary file, and the program ends by the signal."""
    os.mkfifo(tmp_path / "src")
    (tmp_path / "dst").write_bytes(b"old\r\n")
    s = screen("dupask", cwd=tmp_path)
    s.wait_for("enter the source file name : ")
    s.answer("src")
    s.wait_for("enter the destination file name : ")
    s.answer("dst")
    feed = os.open(tmp_path / "src", os.O_WRONLY)
    os.write(feed, b"line\r\n" * 100_000)
    deadline = time.monotonic() + 20
    while not [p for p in tmp_path.iterdir() if p.name.startswith(".dst.")]:
        assert time.monotonic() < deadline, "no temporary file appeared"
        time.sleep(0.01)
    s.key("\x03")
    status, settings = s.wait_end()
    os.close(feed)
    assert status == 128 + signal.SIGINT
    assert terminal_is_normal(settings)
    assert (tmp_path / "dst").read_bytes() == b"old\r\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["dst", "src"]

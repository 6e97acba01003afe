"""Both copiers under faults: a full disk, a read error, signals in the middle
of a copy, and destinations that are links. A copy that fails leaves an
existing destination byte for byte as it was and no file behind."""
import os
import random
import resource
import signal
import subprocess
import threading
import time

import pytest

from harness import program, run

OLD = b"old content\r\n"
FEED = b"line\r\n" * 200_000  # more than one block written to the temporary file
ASKED = "enter the source file name : enter the destination file name : "
FAILED = {"dupargs": "not success", "dupask": ASKED}
COPIERS = ("dupargs", "dupask")


def start(copier, source, destination, cwd, preexec_fn=None):
    """Starts a copier on two names; dupask is given them as answers."""
    if copier == "dupargs":
        return subprocess.Popen([program("dupargs"), source, destination], cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=preexec_fn)
    answers, answering = os.pipe()
    os.write(answering, f"{source} {destination}\n".encode())
    os.close(answering)
    child = subprocess.Popen([program("dupask")], cwd=cwd, stdin=answers,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             preexec_fn=preexec_fn)
    os.close(answers)
    return child


def finish(child):
    out, err = child.communicate(timeout=30)
    return out.decode("latin-1"), err.decode("latin-1"), child.returncode


def names(directory):
    return sorted(p.name for p in directory.iterdir())


def text_source(size):
    rng = random.Random(11)
    return bytes(rng.choice(b"abc \r\n\r\n\xff") for _ in range(size))


def limit_file_size(limit):
    def limit_in_child():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return limit_in_child


@pytest.mark.parametrize("copier", COPIERS)
@pytest.mark.parametrize("existed", [True, False])
def test_full_disk_leaves_the_destination(tmp_path, copier, existed):
    (tmp_path / "src").write_bytes(text_source(1 << 20))
    if existed:
        (tmp_path / "dst").write_bytes(OLD)
    out, err, status = finish(start(copier, "src", "dst", tmp_path, limit_file_size(300_000)))
    assert (out, err, status) == (FAILED[copier], f"{copier}: dst: File too large\n", 1)
    if existed:
        assert (tmp_path / "dst").read_bytes() == OLD
    assert names(tmp_path) == (["dst", "src"] if existed else ["src"])


@pytest.fixture
def small_disk(tmp_path):
    """A directory on a 1 MiB file system of its own, when one can be mounted."""
    disk = tmp_path / "small"
    disk.mkdir()
    if os.geteuid() != 0:
        pytest.skip("mounting a small file system needs root")
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", str(disk)],
                             capture_output=True)
    if mounted.returncode != 0:
        pytest.skip("no small file system can be mounted here")
    yield disk
    subprocess.run(["umount", str(disk)], check=True)


@pytest.mark.parametrize("copier", COPIERS)
def test_really_full_disk_leaves_the_destination(tmp_path, small_disk, copier):
    (tmp_path / "src").write_bytes(text_source(3 << 20))
    (small_disk / "dst").write_bytes(OLD)
    out, err, status = finish(start(copier, "src", "small/dst", tmp_path))
    assert (out, err, status) == (FAILED[copier],
                                  f"{copier}: small/dst: No space left on device\n", 1)
    assert (small_disk / "dst").read_bytes() == OLD
    assert names(small_disk) == ["dst"]


@pytest.mark.parametrize("copier", COPIERS)
def test_read_error_leaves_the_destination(tmp_path, copier):
    (tmp_path / "dst").write_bytes(OLD)
    out, err, status = finish(start(copier, "/proc/self/mem", "dst", tmp_path))
    assert (out, err, status) == (FAILED[copier], f"{copier}: /proc/self/mem: Input/output error\n", 1)
    assert (tmp_path / "dst").read_bytes() == OLD
    assert names(tmp_path) == ["dst"]


def wait_for_partial_copy(directory):
    """Waits until the copy's temporary file holds part of the copy."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        partial = [p for p in directory.iterdir() if p.name.startswith(".dst.")]
        if partial and partial[0].stat().st_size > 0:
            return
        time.sleep(0.01)
    pytest.fail("no temporary file appeared")


def copy_from_a_pipe(tmp_path, copier, preexec_fn=None):
    """Starts a copy whose source is a named pipe and feeds it FEED, keeping
    the pipe open so the copy stays in the middle; returns the child and the
    pipe's writing end."""
    os.mkfifo(tmp_path / "src")
    (tmp_path / "dst").write_bytes(OLD)
    child = start(copier, "src", "dst", tmp_path, preexec_fn)
    feed = os.open(tmp_path / "src", os.O_WRONLY)
    os.write(feed, FEED)
    wait_for_partial_copy(tmp_path)
    return child, feed


@pytest.mark.parametrize("copier", COPIERS)
@pytest.mark.parametrize("signal_number",
                         [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGPIPE,
                          signal.SIGQUIT])
def test_signal_in_the_middle_leaves_the_destination(tmp_path, copier, signal_number):
    # No core file from SIGQUIT among the names checked.
    child, feed = copy_from_a_pipe(tmp_path, copier,
                                   lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
    child.send_signal(signal_number)
    out, err, status = finish(child)
    os.close(feed)
    assert status == -signal_number
    assert (tmp_path / "dst").read_bytes() == OLD
    assert names(tmp_path) == ["dst", "src"]


def ignore_term():
    signal.signal(signal.SIGTERM, signal.SIG_IGN)


def test_ignored_signal_stays_ignored(tmp_path):
    child, feed = copy_from_a_pipe(tmp_path, "dupargs", ignore_term)
    child.send_signal(signal.SIGTERM)
    os.write(feed, b"end\r\n")
    os.close(feed)
    out, err, status = finish(child)
    assert (out, err, status) == ("success", "", 0)
    assert (tmp_path / "dst").read_bytes() == FEED + b"end\r\n"
    assert names(tmp_path) == ["dst", "src"]


@pytest.mark.parametrize("copier", COPIERS)
def test_links_and_permission_bits(tmp_path, copier):
    """A link destination replaces the file it points to and stays a link; a
    replaced file keeps its permission bits; a new one gets the usual ones."""
    (tmp_path / "src").write_bytes(b"new\n")
    (tmp_path / "other").mkdir()
    (tmp_path / "other" / "target").write_bytes(OLD)
    os.chmod(tmp_path / "other" / "target", 0o604)
    os.symlink("other/target", tmp_path / "link")
    (tmp_path / "private").write_bytes(OLD)
    os.chmod(tmp_path / "private", 0o600)
    old_mask = os.umask(0o022)
    try:
        for destination in ("link", "private", "fresh"):
            out, err, status = finish(start(copier, "src", destination, tmp_path))
            assert (err, status) == ("", 0), destination
    finally:
        os.umask(old_mask)
    copy = b"new\r\n" if copier == "dupargs" else b"nneeww\r\n\r\n"
    for name, mode in (("other/target", 0o604), ("private", 0o600), ("fresh", 0o644)):
        assert (tmp_path / name).read_bytes() == copy, name
        assert (tmp_path / name).stat().st_mode & 0o7777 == mode, name
    assert os.readlink(tmp_path / "link") == "other/target"
    assert names(tmp_path) == ["fresh", "link", "other", "private", "src"]
    assert names(tmp_path / "other") == ["target"]


@pytest.mark.parametrize("copier", COPIERS)
def test_dangling_link_is_reported_and_left(tmp_path, copier):
    (tmp_path / "src").write_bytes(b"x")
    os.symlink("nowhere/missing", tmp_path / "dst")
    out, err, status = finish(start(copier, "src", "dst", tmp_path))
    assert (out, err, status) == (
        FAILED[copier],
        f"{copier}: dst: No such file or directory (a symbolic link to no file, left as it is)\n",
        1)
    assert os.readlink(tmp_path / "dst") == "nowhere/missing"
    assert names(tmp_path) == ["dst", "src"]


def test_names_are_quoted_short_and_escaped(tmp_path):
    (tmp_path / "src").write_bytes(b"x")
    result = run("dupargs", args=("src", "\x1b[31m" + "n" * 50 + "/dst"), cwd=tmp_path)
    assert result.error == "dupargs: \\x1B[31m" + "n" * 35 + "...: No such file or directory\n"
    assert (result.text, result.status) == ("not success", 1)


def test_destination_swapped_for_a_link_never_empties_the_source(tmp_path):
    """While copies run, the destination keeps changing between a file of its
    own and a hard link to the source: each copy either succeeds or refuses
    the same file, and the source never changes."""
    source = b"keep me\r\n" * 1000
    (tmp_path / "src").write_bytes(source)
    (tmp_path / "dst").write_bytes(OLD)
    stop = threading.Event()

    def swap():
        while not stop.is_set():
            os.link(tmp_path / "src", tmp_path / "as-link")
            os.replace(tmp_path / "as-link", tmp_path / "dst")
            (tmp_path / "as-file").write_bytes(OLD)
            os.replace(tmp_path / "as-file", tmp_path / "dst")

    swapper = threading.Thread(target=swap)
    swapper.start()
    try:
        outcomes = set()
        for _ in range(300):
            result = run("dupargs", args=("src", "dst"), cwd=tmp_path)
            outcomes.add((result.text, result.error, result.status))
            assert (tmp_path / "src").read_bytes() == source
    finally:
        stop.set()
        swapper.join()
    assert outcomes <= {("success", "", 0),
                        ("not success", "dupargs: src and dst are the same file\n", 1)}
    assert not [p for p in tmp_path.iterdir() if p.name.startswith(".dst.")]

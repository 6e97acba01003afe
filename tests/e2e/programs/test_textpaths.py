"""The file utilities give the same bytes on every path of the text layer:
OSDEMO_SIMD forces the portable loop or a narrower vector path (a path the
processor lacks falls back to the widest it has), and every run is compared
with the text rules."""
import random

import pytest

from harness import run

PATHS = ["portable", "sse2", "avx2", "no-such-path"]


def as_read(source):
    return source.split(b"\x1a")[0].replace(b"\r", b"")


def as_written(text):
    return text.replace(b"\n", b"\r\n")


def counts(text):
    letters = sum(65 <= b <= 90 or 97 <= b <= 122 for b in text)
    feeds = text.count(b"\n")
    return (f"\nnumber of words : {text.count(b' ') + feeds}"
            f"\nnumber of lines : {feeds}\nnumber of chars : {letters}")


def crlf_text(rng, size):
    """A CR LF text, more than one block long, with a lone line end now and then
    and every byte value somewhere in it."""
    words = [bytes(rng.choice(b"abcXYZ.,09") for _ in range(rng.randint(0, 12)))
             for _ in range(200)]
    lines, total = [], 0
    while total < size:
        end = rng.choice([b"\r\n"] * 30 + [b"\n", b"\r", b"\r\r\n", b"\n\r"])
        lines.append(b" ".join(rng.sample(words, rng.randint(0, 10))) + end)
        total += len(lines[-1])
    return bytes(range(256)).replace(b"\x1a", b"") + b"".join(lines) + b"\x1atail\r\n"


@pytest.fixture(scope="module")
def source(tmp_path_factory):
    directory = tmp_path_factory.mktemp("paths")
    data = crlf_text(random.Random(5), 3 << 20)
    (directory / "src").write_bytes(data)
    return directory, data


@pytest.mark.parametrize("path", PATHS)
def test_counts(source, path):
    directory, data = source
    result = run("texttaly", "src\n", cwd=directory, env={"OSDEMO_SIMD": path})
    assert result.text == "enter the file name: " + counts(as_read(data))
    assert result.status == 0


@pytest.mark.parametrize("path", PATHS)
def test_copy_once(source, path):
    directory, data = source
    result = run("dupargs", args=("src", f"once-{path}"), cwd=directory,
                 env={"OSDEMO_SIMD": path})
    assert result.text == "success"
    assert (directory / f"once-{path}").read_bytes() == as_written(as_read(data))


@pytest.mark.parametrize("path", PATHS)
def test_copy_twice(source, path):
    directory, data = source
    result = run("dupask", f"src twice-{path}\n", cwd=directory, env={"OSDEMO_SIMD": path})
    assert result.status == 0
    doubled = bytes(b for b in as_read(data) for _ in range(2))
    assert (directory / f"twice-{path}").read_bytes() == as_written(doubled)

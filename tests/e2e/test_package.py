"""The Debian package: built with CPack, installed on this machine, used, removed.
Runs only as root on a release build, and only where no osdemo package is installed."""
import os
import shutil
import subprocess

import pytest

from harness import BIN, ROOT

BUILD = BIN.parent


def is_release_build():
    cache = BUILD / "CMakeCache.txt"
    return cache.exists() and "CMAKE_BUILD_TYPE:STRING=Release\n" in cache.read_text()


def package_installed():
    done = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "osdemo"], capture_output=True,
                          text=True)
    return "ok installed" in done.stdout


pytestmark = pytest.mark.skipif(
    os.geteuid() != 0 or shutil.which("dpkg") is None or not is_release_build()
    or package_installed(),
    reason="needs root, dpkg, a release build and no osdemo package installed")


@pytest.fixture(scope="module")
def deb():
    subprocess.run(["cmake", "--build", str(BUILD), "--target", "package"], check=True,
                   capture_output=True, timeout=600)
    version = subprocess.run([str(ROOT / "osdemo"), "--version"], capture_output=True,
                             text=True, check=True).stdout.split()[1]
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    path = BUILD / f"osdemo_{version}_{arch}.deb"
    assert path.exists()
    return path


def test_package_installs_works_and_removes(deb, tmp_path):
    subprocess.run(["dpkg", "-i", str(deb)], check=True, capture_output=True, timeout=120)
    try:
        examples = "/usr/share/doc/osdemo/docs/examples"
        with open(f"{examples}/inorder.txt", "rb") as answers:
            done = subprocess.run(["/usr/bin/osdemo", "inorder"], stdin=answers,
                                  capture_output=True, cwd=tmp_path, timeout=30)
        assert (done.returncode, done.stderr) == (0, b"")
        assert done.stdout.endswith(b"total waiting time=13\n avg waiting time=4.333333")
        page = subprocess.run(["man", "-w", "osdemo-inorder"], capture_output=True, text=True)
        assert page.stdout == "/usr/share/man/man1/osdemo-inorder.1.gz\n"
        assert os.path.exists("/usr/share/doc/osdemo/copyright")
        assert os.listdir("/usr/libexec/osdemo") and not os.path.exists("/usr/bin/inorder")
    finally:
        subprocess.run(["dpkg", "-r", "osdemo"], check=True, capture_output=True, timeout=120)
    assert not os.path.exists("/usr/bin/osdemo")


@pytest.mark.skipif(shutil.which("lintian") is None, reason="lintian is not installed")
def test_lintian_finds_no_error(deb):
    done = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", str(deb)],
                          capture_output=True, text=True, timeout=600)
    errors = [line for line in done.stdout.splitlines() if line.startswith("E:")]
    assert (done.returncode, errors) == (0, [])

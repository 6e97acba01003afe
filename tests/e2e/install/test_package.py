"""The Debian package: built with CPack, installed on this machine, used, removed.
Runs only as root on a release build, and only where no osdemo package is installed.
Test runs of several clones on one machine take turns through a lock file."""
import fcntl
import os
import shutil
import subprocess

import pytest

from harness import BIN, ROOT

BUILD = BIN.parent
# apt waits for a package manager at work elsewhere instead of failing.
APT = ["apt-get", "-y", "-o", "DPkg::Lock::Timeout=600"]


def is_release_build():
    cache = BUILD / "CMakeCache.txt"
    return cache.exists() and "CMAKE_BUILD_TYPE:STRING=Release\n" in cache.read_text()


pytestmark = pytest.mark.skipif(
    os.geteuid() != 0 or shutil.which("dpkg") is None or not is_release_build(),
    reason="needs root, dpkg and a release build")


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


@pytest.fixture
def machine_to_ourselves():
    with open("/tmp/osdemo-package-test.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "osdemo"],
                                capture_output=True, text=True).stdout
        if status.startswith("install "):
            pytest.skip("an osdemo package is installed on this machine already")
        yield


def test_package_installs_works_and_removes(deb, tmp_path, machine_to_ourselves):
    subprocess.run([*APT, "install", str(deb)], check=True, capture_output=True, timeout=900)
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
        subprocess.run([*APT, "remove", "osdemo"], check=True, capture_output=True, timeout=900)
    assert not os.path.exists("/usr/bin/osdemo")


def dev_package(deb):
    return deb.with_name(deb.name.replace("osdemo_", "osdemo-dev_"))


def test_the_console_layer_is_its_own_package_in_the_multiarch_directory(deb, tmp_path):
    dev = dev_package(deb)
    multiarch = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], capture_output=True,
                               text=True, check=True).stdout.strip()
    subprocess.run(["dpkg-deb", "-x", str(dev), str(tmp_path)], check=True)
    files = {str(p.relative_to(tmp_path)) for p in tmp_path.rglob("*") if p.is_file()}
    libdir = f"usr/lib/{multiarch}"
    assert files == {f"{libdir}/libosdemo-console.a", f"{libdir}/libosdemo-graphics.a",
                     f"{libdir}/pkgconfig/osdemo-console.pc", f"{libdir}/pkgconfig/osdemo-graphics.pc",
                     "usr/include/osdemo/console.h", "usr/include/osdemo/format.h",
                     "usr/include/osdemo/textfile.h", "usr/include/osdemo/drawing.h",
                     "usr/share/doc/osdemo-dev/copyright", "usr/share/doc/osdemo-dev/changelog.gz"}
    version = subprocess.run(["dpkg-deb", "-f", str(dev), "Version"], capture_output=True,
                             text=True, check=True).stdout.strip()
    env = dict(os.environ, PKG_CONFIG_PATH=str(tmp_path / libdir / "pkgconfig"))
    for module in ("osdemo-console", "osdemo-graphics"):
        shown = subprocess.run(["pkg-config", "--modversion", module], capture_output=True,
                               text=True, env=env, check=True).stdout.strip()
        assert shown == version
    programs = subprocess.run(["dpkg-deb", "-c", str(deb)], capture_output=True, text=True,
                              check=True).stdout
    assert "usr/include" not in programs and ".pc" not in programs and "lintian" not in programs


@pytest.mark.skipif(shutil.which("lintian") is None, reason="lintian is not installed")
def test_lintian_finds_no_error_or_warning_and_no_hardening_tag(deb):
    done = subprocess.run(["lintian", "-I", "--fail-on", "error,warning", "--tag-display-limit",
                           "0", str(deb), str(dev_package(deb))], capture_output=True, text=True,
                          timeout=600)
    found = [line for line in done.stdout.splitlines()
             if line.startswith(("E:", "W:")) or "hardening" in line]
    assert (done.returncode, found) == (0, [])

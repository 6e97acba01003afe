"""The file utilities on the page's in-memory files: upload, run, download."""
import base64

from harness import run
from page import native_screens, piped, session, with_answers


def native_files(tmp_path, files):
    for name, data in files.items():
        (tmp_path / name).write_bytes(data)


def uploads(files):
    return [{"name": name, "base64": base64.b64encode(data).decode()}
            for name, data in files.items()]


SOURCE = {"in.txt": b"one two\r\nthree\r\n\r\nfour\n\x1aafter the end\n"}


def test_texttaly_counts_a_file_uploaded_while_it_waits(tmp_path):
    # The file goes in once the run waits for its name: the run sees it at once.
    steps = [("answer", "enter the file name: ", "in.txt"), ("key", "x")]
    page = session("texttaly", steps, uploads=uploads(SOURCE))
    native_files(tmp_path, SOURCE)
    assert native_screens("texttaly", steps, page["snapshots"], cwd=tmp_path) == 0
    assert page["status"] == "0"
    assert page["transcript"] == with_answers(run("texttaly", piped(steps), cwd=tmp_path).text,
                                              steps)


def test_dupargs_copies_an_uploaded_file_byte_for_byte(tmp_path):
    page = session("dupargs", arguments="in.txt out.txt", uploads=uploads(SOURCE),
                   downloads=["out.txt"])
    native_files(tmp_path, SOURCE)
    native = run("dupargs", args=("in.txt", "out.txt"), cwd=tmp_path)
    copied = base64.b64decode(page["downloads"]["out.txt"])
    assert copied == (tmp_path / "out.txt").read_bytes() == b"one two\r\nthree\r\n\r\nfour\r\n"
    assert page["status"] == str(native.status) == "0"
    assert page["transcript"] == with_answers(native.text, []) == "success"
    assert native_screens("dupargs", [], page["snapshots"], args=("in.txt", "out.txt"),
                          cwd=tmp_path) == 0


def test_dupargs_reports_a_missing_source_as_the_native_program_does(tmp_path):
    page = session("dupargs", arguments="missing.txt out.txt")
    native = run("dupargs", args=("missing.txt", "out.txt"), cwd=tmp_path)
    assert page["status"] == str(native.status) == "1"
    assert page["messages"] == native.error == "dupargs: missing.txt: No such file or directory\n"
    assert page["transcript"] == with_answers(native.text, [])


def test_dupask_writes_the_copy_the_native_program_writes(tmp_path):
    steps = [("answer", "enter the source file name : ", "in.txt"),
             ("answer", "enter the destination file name : ", "twice.txt"), ("key", "x")]
    page = session("dupask", steps, uploads=uploads(SOURCE), downloads=["twice.txt"])
    native_files(tmp_path, SOURCE)
    assert native_screens("dupask", steps, page["snapshots"], cwd=tmp_path) == 0
    assert base64.b64decode(page["downloads"]["twice.txt"]) == (tmp_path / "twice.txt").read_bytes()
    assert page["status"] == "0"
    assert page["transcript"] == with_answers(run("dupask", piped(steps), cwd=tmp_path).text, steps)

"""?practice=TOPIC&seed=S[&student=ID]: the same problem as `osdemo practice`
gives for that topic, seed and student; a student who types the key's values
is told right at every cell and gets the full score and the explanation; one
who follows a usual wrong rule gets the terminal's verdicts and the mistake
named."""
import re
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

from study_page import drive_views, tool

SVG = "{http://www.w3.org/2000/svg}"
TOPICS = tool("osdemo-practice", "--list").stdout.decode().split("\n")
TOPICS = [line.split()[0] for line in TOPICS if line.strip()]


def terminal(topic, *options, answers=b""):
    """The problem's lines, the questions, and (with --reveal) the key's values."""
    done = tool("osdemo-practice", "--seed", "page", *options, topic, answers=answers)
    return done.stdout.decode().split("\n")


def problem_lines(lines, index=1, count=1):
    start = next(i for i, line in enumerate(lines) if line.startswith(f"Problem {index} of {count}"))
    return lines[start + 1:lines.index("", start)]


def key_of(topic, *options):
    lines = terminal(topic, "--reveal", *options)
    key = lines[lines.index("Answers:") + 1:lines.index("Explanation:") - 1]
    return problem_lines(lines), [line.strip().split(": ", 1)[1] for line in key], lines


def fill(answers):
    return [{"fill": f'[data-cell="{i}"]', "value": value} for i, value in enumerate(answers)]


@pytest.fixture(scope="module")
def right_students():
    """Every topic, and one student's own problem: the key typed in the page."""
    asked = [(topic, ()) for topic in TOPICS] + [("sched:rr", ("--student", "s1042"))]
    keys = [key_of(topic, *options) for topic, options in asked]
    scripts = [{"query": f"?practice={topic}&seed=page" + (f"&student={options[1]}" if options else ""),
                "steps": [{"read": True}] + fill(values)} for (topic, options), (_, values, _) in zip(asked, keys)]
    return list(zip(asked, keys, drive_views(scripts)))


def test_the_page_gives_the_terminals_problem_for_the_same_seed(right_students):
    for (topic, options), (given, values, _), (before, _) in right_students:
        lines = terminal(topic, *options, answers="".join(v + "\n" for v in values).encode())
        questions = [line for line in lines if line.endswith("?")]
        page = before["practice"]
        assert (topic, page["given"].split("\n")) == (topic, given)
        assert (topic, page["questions"]) == (topic, questions)
        assert len(values) == len(questions)


def test_the_keys_values_are_right_in_every_cell(right_students):
    for (topic, options), (_, values, reveal), (_, after) in right_students:
        page = after["practice"]
        assert (topic, [v.split(":")[0] for v in page["verdicts"]]) == (topic, ["right"] * len(values))
        assert page["score"] == f"Score: {len(values)} of {len(values)}"
        assert page["mistake"] is None
        # The explanation is the terminal's, a line each, with the answer key's chart.
        assert all(f"  {line}" in reveal for line in page["explanation"]), topic
        assert page["explanation"]
        assert chart_texts(page["chart"]) == key_chart_texts(topic, options), topic


def chart_texts(svg):
    return [t.text for t in ElementTree.fromstring(svg).iter(f"{SVG}text")] if svg else None


def key_chart_texts(topic, options):
    """The texts of the chart in the printable answer key, if it has one."""
    with tempfile.TemporaryDirectory() as directory:
        key = Path(directory) / "key.html"
        tool("osdemo-practice", "--seed", "page", *options, "--key", key, topic)
        found = re.search(r"<svg.*?</svg>", key.read_text(), re.S)
    return chart_texts(found.group(0)) if found else None


def test_a_usual_wrong_rule_gets_the_terminals_verdicts_and_is_named():
    # Turnaround times typed as the waiting times, and their average twice.
    given, values, _ = key_of("sched:srtf")
    bursts = [int(line.split()[2]) for line in given[given.index("job  arrival  burst") + 1:]]
    turnarounds = [str(int(w) + b) for w, b in zip(values, bursts)]
    answers = turnarounds + [values[-1], values[-1]]
    lines = terminal("sched:srtf", answers="".join(a + "\n" for a in answers).encode())
    assert "looks like: turnaround taken as waiting" in lines
    verdicts = [lines[i + 1] for i, line in enumerate(lines) if line.endswith("?")]
    page = drive_views([{"query": "?practice=sched:srtf&seed=page", "steps": fill(answers)}])[0][-1]
    assert page["practice"]["verdicts"] == verdicts
    assert page["practice"]["mistake"] == "Looks like: turnaround taken as waiting"


def test_the_answers_so_far_come_back_after_back_and_forward_and_a_reload():
    _, values, _ = key_of("sched:srtf")
    steps = [*fill(values[:2]), {"read": True}, {"click": "text=Another problem of this topic"},
             {"go": "back", "read": True}, {"go": "reload", "read": True}]
    before, back, reloaded, _ = drive_views([{"query": "?practice=sched:srtf&seed=page",
                                              "steps": steps}])[0]
    assert before["practice"]["values"][:2] == values[:2]
    assert before["practice"]["verdicts"][:2] == ["right", "right"]
    for page in back, reloaded:
        assert page["practice"]["values"] == before["practice"]["values"]
        assert page["practice"]["verdicts"] == before["practice"]["verdicts"]
        assert "answers=" in page["practice"]["address"]


def test_without_a_seed_the_page_picks_one_and_keeps_it_in_the_address():
    page = drive_views([{"query": "?practice=disk:sstf"}])[0][-1]["practice"]
    seed = page["address"].split("seed=")[1]
    assert seed.isdigit()
    done = tool("osdemo-practice", "--reveal", "--seed", seed, "disk:sstf")
    assert page["given"].split("\n") == problem_lines(done.stdout.decode().split("\n"))


def test_an_unknown_topic_is_said():
    page = drive_views([{"query": "?practice=paging:nru&seed=1"}])[0][-1]["practice"]
    assert page["error"] == "no topic named paging:nru (or no problem 1)"


def test_the_picker_lists_every_topic_once_its_list_is_opened():
    listed = tool("osdemo-practice", "--list").stdout.decode().strip().split("\n")
    shown = drive_views([{"steps": [{"click": "#practice-links summary"}]}])[0][-1]["topics"]
    assert shown == [" ".join(line.split(None, 1)).replace(" ", ": ", 1) for line in listed]


def test_another_problem_is_the_terminals_next_one_of_the_set():
    page = drive_views([{"query": "?practice=paging:clock&seed=page",
                         "steps": [{"click": "text=Another problem of this topic"}]}])[0][-1]["practice"]
    done = tool("osdemo-practice", "--reveal", "--seed", "page", "--count", "2", "paging:clock")
    assert page["given"].split("\n") == problem_lines(done.stdout.decode().split("\n"), 2, 2)
    assert "osdemo practice --seed page --count 2 paging:clock gives as its problem 2" in page["about"]

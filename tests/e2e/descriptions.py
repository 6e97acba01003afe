"""The sixteen programs' descriptions (study/programs/), as describe_programs
prints them, and answers made from them: what a test types to a program and
the scan record the program must write for it."""
import functools
import json
import subprocess

from harness import BIN


@functools.cache
def descriptions():
    done = subprocess.run([str(BIN / "describe_programs")], capture_output=True, check=True,
                          timeout=60)
    return json.loads(done.stdout)


def description(program):
    return next(d for d in descriptions() if d["program"] == program)


def fields(steps):
    """Every field of the steps, repetitions opened once."""
    for step in steps:
        if "repeat" in step:
            yield from fields(step["steps"])
        else:
            yield step


def typical_value(field):
    """A value the program takes for the field: a word as long as it holds,
    a number of 1 or the nearest the field takes."""
    if field["kind"] == "word":
        return field["role"][0] * field["high"]
    return min(max(field["low"], 1), field["high"])


def answers(program, choose=lambda field: None):
    """The answers for the whole dialogue, each field's typical value unless
    `choose` gives another, and the record lines the program writes for
    them. A count past its limits ends the dialogue there."""
    typed, record = [], []

    def walk(steps, scope):
        for step in steps:
            if "repeat" in step:
                for _ in range(max(scope[step["count"]], 0)):
                    if not walk(step["steps"], dict(scope)):
                        return False
                continue
            value = choose(step)
            value = typical_value(step) if value is None else value
            typed.append(str(value))
            kind = "word" if step["kind"] == "word" else "number"
            record.append(f"{kind} {step['label']}: {value}")
            scope[step["role"]] = value
            if kind == "number" and not within_limits(step, value):
                return False
        return True

    walk(description(program)["dialogue"], {})
    return "\n".join(typed).encode() + b"\n", record


def within_limits(field, value):
    return field["low"] <= value <= field["high"] and not (field["zero_refused"] and value == 0)

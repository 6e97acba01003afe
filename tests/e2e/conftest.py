import pytest

from harness import Screen


@pytest.fixture
def screen():
    """Starts a program under a pseudo-terminal; closes it after the test."""
    started = []

    def start(name, **kwargs):
        s = Screen(name, **kwargs)
        started.append(s)
        return s

    yield start
    for s in started:
        s.close()

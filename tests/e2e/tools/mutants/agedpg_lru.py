"""agedpg with a usual mistake: least recently used where first in, first out
is asked. Reads the answers, prints as agedpg does."""
import sys

words = sys.stdin.read().split()
pages = [int(w) for w in words[1:1 + int(words[0])]]
frames, faults = [], 0
for page in pages:
    if page in frames:
        frames.remove(page)  # a hit makes the page the most recently used
    else:
        faults += 1
        if len(frames) == 3:
            frames.pop(0)
    frames.append(page)
sys.stdout.write("enter the length of reference stringenter the reference string"
                 "\nnumber of Page Faults=%d\npage fault ratio is =%f" % (faults, faults / len(pages)))

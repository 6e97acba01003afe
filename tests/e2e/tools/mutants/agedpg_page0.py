"""agedpg with a usual mistake: its three frames start as {0, 0, 0}, so page
0 referenced before any frame is loaded counts as a hit. Reads the answers,
prints as agedpg does."""
import sys

words = sys.stdin.read().split()
pages = [int(w) for w in words[1:1 + int(words[0])]]
frames, oldest, faults = [0, 0, 0], 0, 0
for page in pages:
    if page not in frames:
        faults += 1
        frames[oldest] = page
        oldest = (oldest + 1) % 3
sys.stdout.write("enter the length of reference stringenter the reference string"
                 "\nnumber of Page Faults=%d\npage fault ratio is =%f" % (faults, faults / len(pages)))

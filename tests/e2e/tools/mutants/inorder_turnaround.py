"""inorder with a usual mistake: each process waits for its own burst too
(its turnaround taken as its waiting time). Reads the answers, prints as
inorder does."""
import sys

words = sys.stdin.read().split()
count = int(words[0])
names, bursts = words[1:1 + 2 * count:2], [int(b) for b in words[2:2 + 2 * count:2]]
out = "enter no of processes:"
out += "enter process%d name: enter process time: " * count % tuple(range(1, count + 1))
out += "  PROCESS NAME\t\t  Burst TIME\t\t   WAITING TIME\n"
waited = total = 0
for name, burst in zip(names, bursts):
    waited += burst  # the process's own burst counted: its turnaround
    total += waited
    out += "%9s\t  %14d\t   \t%10d\n" % (name, burst, waited)
out += "total waiting time=%d\n avg waiting time=%f" % (total, total / count)
sys.stdout.write(out)

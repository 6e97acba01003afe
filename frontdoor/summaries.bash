# What `osdemo NAME --help` prints: what the program teaches, its dialogue
# and a run to try, without starting it. Each example pipes its answers in,
# so it works as printed from any directory.
# shellcheck shell=bash

summary() {
  case $1 in
    inorder) cat <<'EOF'
inorder: first-come-first-served CPU scheduling. Every process is there at
time 0 and runs to its end in the order typed, so each one waits for the
bursts typed before it.
Dialogue: "enter no of processes:", then for each process
"enter processN name: " and "enter process time: "; then the table of
bursts and waiting times, the total and the average, and a key wait.
Try:  printf '3\nP1 5\nP2 3\nP3 8\n' | osdemo inorder
EOF
      ;;
    burstord) cat <<'EOF'
burstord: shortest-job-first CPU scheduling. Jobs without names, all there at
time 0, run in ascending order of burst time; equal bursts keep their order.
Dialogue: "ENTER THE NO.OF JOBS : ", then "ENTER N PROCESS BURST TIME: " for
each job; then starting, end and waiting times with their totals and averages.
Try:  printf '3\n5\n2\n4\n' | osdemo burstord
EOF
      ;;
    slicer) cat <<'EOF'
slicer: round-robin CPU scheduling with a quantum of 4. A burst longer than
the quantum is cut; the rest goes to the end of the list as a new slice, and
the slices are folded back into each process's waiting time.
Dialogue: "enter how many number of processes you want: ", then for each
process "enter the process name : " and "enter the processing time : ".
Try:  printf '3\na 10\nb 4\nc 7\n' | osdemo slicer
EOF
      ;;
    turnque) cat <<'EOF'
turnque: round-robin CPU scheduling with arrival times and a typed quantum.
Jobs are admitted at the first turn at or after their arrival; each turn
gives one job at most one quantum.
Dialogue: "Enter the no. of jobs:", then for each job
"Enter process name,arrival time and burst time:", then "Enter quantum:";
then each job's turnaround and waiting time and the two averages.
Try:  printf '2\nA 0 2\nB 10 3\n4\n' | osdemo turnque
EOF
      ;;
    agedpg) cat <<'EOF'
agedpg: first-in-first-out page replacement in three frames. Every fault
after the first three replaces the frames in turn, so the page loaded longest
ago goes.
Dialogue: "enter the length of reference string", then
"enter the reference string"; then the number of faults and the fault ratio.
Try:  printf '8\n7 0 1 2 0 3 0 4\n' | osdemo agedpg
EOF
      ;;
    stalepg) cat <<'EOF'
stalepg: least-recently-used page replacement in three frames. Every hit
reorders the frames, so a fault replaces the page whose last use lies
farthest back.
Dialogue: "enter the length of reference string", then
"enter the reference string"; then the number of faults and the fault ratio.
Try:  printf '6\n1 2 3 1 4 1\n' | osdemo stalepg
EOF
      ;;
    farsight) cat <<'EOF'
farsight: optimal page replacement. A fault replaces the page whose next use
lies farthest ahead; the table shows the page in every frame after every
reference (0 for a frame not loaded yet).
Dialogue: "Enter the length of reference string:", "Enter the frame size:",
"Enter the reference string:"; then the table, the faults and the ratio.
Try:  printf '5\n3\n1 2 3 4 1\n' | osdemo farsight
EOF
      ;;
    rarepg | rarepg2) cat <<EOF
$1: least-frequently-used page replacement. A fault replaces the page
referenced least often so far; the frames are drawn as a row of boxes after
every reference (rarepg and rarepg2 differ only in the screen layout).
Dialogue: "Enter length of reference string:", " Enter reference string:",
" Enter number of frames:"; then the boxes, one row per reference.
Try:  printf '5\n1 2 3 4 1\n3\n' | osdemo $1
EOF
      ;;
    safechk) cat <<'EOF'
safechk: deadlock avoidance. Passes over the processes: one whose every
request fits the free resources finishes and hands its allocation back; the
state is safe when all of them finish.
Dialogue: "Enter no of processes:", "Enter no of resource classes:", each
class's instances in existence and free, "Enter the current allocation
matrix." and "Enter the request matrix.", row by row; a key wait after every
step, then "processes are completed." or "Unsafe state occurs.".
Try:  printf '1\n1\n2\n1\n1\n1\n' | osdemo safechk
EOF
      ;;
    texttaly) cat <<'EOF'
texttaly: counting a text file. A word is counted at every space and line
feed, a line at every line feed, a letter at every A-Z and a-z; carriage
returns are dropped and a Ctrl-Z (byte 26) ends the text.
Dialogue: "enter the file name: "; then the number of words, lines and chars.
Try:  printf 'one two\r\n' > notes.txt; echo notes.txt | osdemo texttaly
EOF
      ;;
    dupask) cat <<'EOF'
dupask: copying a text file whose names are asked for, every character
written twice (so a line end becomes two). The copy replaces the destination
only once every byte is written.
Dialogue: "enter the source file name : ", "enter the destination file name : ".
Try:  echo hi > a.txt; printf 'a.txt\nb.txt\n' | osdemo dupask
EOF
      ;;
    dupargs) cat <<'EOF'
dupargs: copying a text file named on the command line: carriage returns
dropped, each line feed written as CR LF. It says "success" or "not success";
without exactly two names, "invalid number of arguements ".
Usage: osdemo dupargs SOURCE DESTINATION (no questions asked).
Try:  echo hi > a.txt; osdemo dupargs a.txt b.txt
EOF
      ;;
    flatcat) cat <<'EOF'
flatcat: a single-level directory, drawn on the 640x480 graphics screen as a
coloured cell per file name, each joined to a circle for its file.
Dialogue: "Enter no. of directories:", then "Enter file name:" for each; a key
wait with the diagram shown. Without a window, draw into a PNG file:
Try:  printf '3\nabc\nxyz\npq\n' | OSDEMO_SCREEN=png:flatcat.png osdemo flatcat
EOF
      ;;
    usercat) cat <<'EOF'
usercat: a two-level directory, drawn on the graphics screen: a row of
directory cells, each joined to its own row of file cells and circles.
Dialogue: "Enter no. of directories:", then for each "Enter N directory:",
"enter no.of files:" and "enter N file name:" per file; then a key wait.
Try:  printf '1\ndos\n2\na.c\nb.c\n' | OSDEMO_SCREEN=png:usercat.png osdemo usercat
EOF
      ;;
    roottree) cat <<'EOF'
roottree: a rooted directory, drawn on the graphics screen as a root box with
one labelled circle per file beneath it.
Dialogue: "enter root directory name", "enter no of files", then
"enter name of fileN" for each; then a key wait.
Try:  printf 'usr\n2\none\ntwo\n' | OSDEMO_SCREEN=png:roottree.png osdemo roottree
EOF
      ;;
  esac
  echo "More: man osdemo-$1"
}

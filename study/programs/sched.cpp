// sched.cpp: the four schedulers' dialogues and figures.
#include "study/programs/groups.h"

namespace study {

namespace {

// A signed number as the tables print it ("%d").
const std::string whole = "(-?[0-9]+)";
// An average as "%f" prints it.
const std::string average = "(-?[0-9]+\\.[0-9]+|-?nan|-?inf)";

}  // namespace

// Builds the schedulers' descriptions, each pairing the order of the typed input with patterns for
// the printed results. The count comes before the "jobs" repetition that names it, since the
// reader looks it up among earlier values; turnque reads its quantum after all the jobs. In each
// pattern the parenthesised part is the figure, while the columns before it are matched only to
// fix the place. Thus turnque's two table patterns walk the same row, and the parentheses choose
// the fourth column for turnaround and the fifth for waiting. Changing a program's spacing, tabs
// or wording means changing its pattern too.
std::vector<Description> sched_descriptions() {
  return {
      {"inorder",
       "sched",
       "first-come-first-served scheduling: waiting times in the order typed",
       "study/engines/sched/fcfs_sjf.cpp",
       {},
       {count("count", "the number of processes", 10),
        each("jobs", "count",
             {word("name", "a process name", 4), number("burst", "a process time")})},
       {{"waiting time", "\t +-?[0-9]+\t   \t *" + whole + "\n"},
        {"total waiting time", "total waiting time=" + whole},
        {"average waiting time", " avg waiting time=" + average}}},
      {"burstord",
       "sched",
       "shortest-job-first scheduling: starting, end and waiting times",
       "study/engines/sched/fcfs_sjf.cpp",
       {},
       {count("count", "the number of jobs", 9),
        each("jobs", "count", {number("burst", "a burst time")})},
       {{"waiting time", "\n +-?[0-9]+ +-?[0-9]+ +-?[0-9]+ +" + whole},
        {"total waiting time", " TOTAL WAITING TIME=" + whole},
        {"average waiting time", " AVERAGE WAITING TIME=" + average},
        {"total turnaround time", " TOTAL TURNAROUND TIME=" + whole},
        {"average turnaround time", " AVERAGE TURNAROUND TIME=" + average},
        {"total starting time", " TOTAL STARTING TIME=" + whole},
        {"average response time", " AVERAGE RESPONSE TIME=" + average}}},
      {"slicer",
       "sched",
       "round robin with a quantum of 4: slices folded back into waiting times",
       "study/engines/sched/slicer.cpp",
       {},
       {count("count", "the number of processes", 9),
        each("jobs", "count",
             {word("name", "a process name", 4), number("burst", "a processing time")})},
       {{"waiting time", "\n *[^\t\n]*\t *-?[0-9]+\t *" + whole},
        {"total waiting time", "\ntotal waiting time " + whole},
        {"average waiting time", "total avgtime " + average}}},
      {"turnque",
       "sched",
       "round robin with arrival times and a typed quantum",
       "study/engines/sched/turnque.cpp",
       {},
       {count("count", "the number of jobs", 5),
        each("jobs", "count",
             {word("name", "a job name", 19), number("arrival", "an arrival time"),
              number("burst", "a burst time", 0)}),
        number("quantum", "the quantum", 1)},
       {{"turnaround time", "\n\t[^\t\n]*\t-?[0-9]+\t\t-?[0-9]+\t" + whole + "\t-?[0-9]+"},
        {"waiting time", "\n\t[^\t\n]*\t-?[0-9]+\t\t-?[0-9]+\t-?[0-9]+\t" + whole},
        {"average turnaround time", "\nAverage tat is " + average},
        {"average waiting time", "\n average waiting time is " + average}}},
  };
}

}  // namespace study

// slicer: round-robin CPU scheduling with a quantum of 4. Every process is
// present at time 0. The schedule is laid out as a list of slices: each
// process typed gets a first slice, and whenever the quantum cuts a slice
// short, the rest of that process is appended to the list as a new entry.
// The slices are then folded back onto the processes they were cut from.
#include <cstring>

#include "console.h"

int main() {
  short n;          // entries: the processes typed, then one per remainder
  short m;          // processes typed
  char p[10][5];    // name of each entry
  short pt[10];     // time each entry still needs
  short et[10];     // time each entry's slice runs
  long wt[10];      // start of each slice, and the end of the schedule
  short owner[10];  // the process each entry was cut from
  const short timer = 4;
  short rt;
  short count;
  short found = 0;
  long totwt = 0;
  float avgwt;
  int entries = 0;

  clrscr();
  print("enter how many number of processes you want: ");
  n = read_number("the number of processes");
  if (n > 9) bad_input("at most 9 processes fit (got %d)", n);
  for (int i = 0; i < n; i++) {
    print("enter the process name : ");
    read_word(p[i], sizeof p[i], "a process name");
    print("enter the processing time : ");
    pt[i] = read_number("a processing time");
    // A burst b > 4 is cut into b / 4 slices, rounded up; any other takes one.
    entries += pt[i] > timer ? (pt[i] + timer - 1) / timer : 1;
    if (entries > 9) bad_input("at most 9 slices of 4 fit (the times so far need %d)", entries);
    owner[i] = i;
  }
  m = n;
  wt[0] = 0;

  // Slicing: n grows as remainders are appended, so the pass reaches them too.
  for (int i = 0; i < n; i++) {
    if (pt[i] > timer) {
      rt = pt[i] - timer;
      std::memcpy(p[n], p[i], sizeof p[n]);
      pt[n] = rt;
      owner[n] = owner[i];
      et[i] = timer;
      n++;
    } else {
      et[i] = pt[i];
    }
    wt[i + 1] = wt[i] + et[i];
  }

  // Fold: every slice of a process but its last runs a full quantum, so the
  // start of its last slice less the quanta it has run is its waiting time.
  count = 0;
  for (int i = 0; i < m; i++) {
    for (int j = i + 1; j < n; j++) {
      if (owner[j] == i) {
        count++;
        found = j;
      }
    }
    if (found != 0) {
      wt[i] = wt[found] - count * timer;
      count = 0;
      found = 0;
    }
  }

  if (m == 0) bad_input("the number of processes must not be 0 (the average divides by it)");
  for (int i = 0; i < m; i++) totwt += wt[i];
  avgwt = static_cast<float>(totwt) / static_cast<float>(m);

  print("\n***********************************\n");
  print("Process Name  Burst Time  Waiting Time");
  for (int i = 0; i < m; i++) print("\n%3s\t%10d\t%10d", p[i], pt[i], wt[i]);
  print("\n***********************************\n");
  print("\ntotal waiting time %d\n", totwt);
  print("total avgtime %f", avgwt);
  getch();
}

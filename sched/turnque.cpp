// turnque: round-robin CPU scheduling for jobs that arrive over time, with a
// typed quantum. The jobs are ordered by arrival time and admitted to the
// ready list as the clock passes their arrival; each turn gives one job at
// most one quantum, and the clock moves on by the time that job ran.
#include "console.h"

struct process {
  char na[20];  // name: up to 19 characters
  short at;     // arrival time
  short bt;     // burst time
  long ft;      // the clock at the end of the job's latest turn; 0 until it runs
  long tat;     // turnaround time
  short rem;    // time the job still needs
};

process Q[5];
process temp;
short rr[20];  // the ready list: job positions in the order they were admitted
short q;       // index of the last entry of rr
short k;
short x;

// The turn rules can get stuck: with only the first job admitted and done they
// would divide by q = 0, and the wrap-around can keep missing the only jobs
// with time left. Then the turn goes to the first admitted job with time left
// at or after position i, wrapping to position 0. If no admitted job has time
// left, the processor idles until the next job arrives, and that job gets the
// turn.
int next_turn(int i, int n, long& tt) {
  for (int j = i; j <= q; j++)
    if (Q[j].rem > 0) return j;
  for (int j = 0; j < i && j <= q; j++)
    if (Q[j].rem > 0) return j;
  if (q + 1 < n) {
    q++;
    rr[q] = q;
    tt = Q[q].at;
    return q;
  }
  return i;
}

int main() {
  short n;
  short qt;
  long tt = 0;  // the clock: exact beyond 16 bits
  int i;
  short flag;
  long wt = 0;
  float atat = 0;
  float awt = 0;
  int idle_turns = 0;  // turns in a row that ran no job

  clrscr();
  print("Enter the no. of jobs:");
  n = read_number("the number of jobs");
  if (n > 5) bad_input("at most 5 jobs fit (got %d)", n);
  for (int r = 0; r < n; r++) {
    print("Enter process name,arrival time and burst time:");
    read_word(Q[r].na, sizeof Q[r].na, "a job name");
    Q[r].at = read_number("an arrival time");
    Q[r].bt = read_number("a burst time");
    if (Q[r].bt < 0) bad_input("a burst time must not be negative (got %d)", Q[r].bt);
  }
  print("Enter quantum:");
  qt = read_number("the quantum");
  if (qt <= 0) bad_input("the quantum must be at least 1 (got %d)", qt);

  // Earliest arrival first. Equal arrival times do not keep the typed order.
  for (i = 0; i < n; i++) {
    for (int j = i + 1; j < n; j++) {
      if (Q[i].at > Q[j].at) {
        temp = Q[i];
        Q[i] = Q[j];
        Q[j] = temp;
      }
    }
  }
  // This pass leaves i at n: the first turn starts from there.
  for (i = 0; i < n; i++) {
    Q[i].rem = Q[i].bt;
    Q[i].ft = 0;
  }
  // The earliest job stands in the ready list from the start, whatever its
  // arrival time.
  tt = 0;
  q = 0;
  rr[0] = 0;

  do {
    // Admit every job that has arrived and is not yet in the ready list.
    for (int j = 0; j < n; j++) {
      if (Q[j].at > tt) continue;
      x = 0;
      for (k = 0; k <= q; k++)
        if (rr[k] == j) x++;
      if (x == 0) {
        q++;
        rr[q] = j;
      }
    }

    // Sorted arrivals make the ready list the positions 0 to q, so the turn
    // position is a job position; one at or beyond n counts as a job done.
    if (idle_turns >= n + 2) {
      i = next_turn(i, n, tt);
    } else {
      if (q == 0) i = 0;
      if (i >= n || Q[i].rem == 0) i++;
      if (i > q && q == 0) {
        i = next_turn(i, n, tt);  // the wrap below would divide by 0
      } else if (i > q) {
        i = (i - 1) % q;  // q + 2 wraps to 1 when q >= 2: position 0 can be passed over
      }
    }

    if (i < n && Q[i].rem > 0) {
      if (Q[i].rem < qt) {
        tt += Q[i].rem;
        Q[i].rem = 0;
      } else {
        tt += qt;
        Q[i].rem -= qt;
      }
      Q[i].ft = tt;
      idle_turns = 0;
    } else {
      idle_turns++;
    }
    i++;

    flag = 0;
    for (int j = 0; j < n; j++)
      if (Q[j].rem > 0) flag++;
  } while (flag != 0);

  clrscr();
  print("\n\n\t\tROUND ROBIN ALGORITHM");
  print("\n***************************");
  print("\nprocessname\tArrival time\tburst time\tturnaround time\t waitingtime");
  for (int f = 0; f < n; f++) {
    wt = Q[f].ft - Q[f].bt - Q[f].at;
    Q[f].tat = Q[f].ft - Q[f].at;
    atat += Q[f].tat;
    awt += wt;
    print("\n\t%s\t%d\t\t%d\t%d\t%d", Q[f].na, Q[f].at, Q[f].bt, Q[f].tat, wt);
  }
  if (n == 0) bad_input("the number of jobs must not be 0 (the averages divide by it)");
  atat = atat / n;
  awt = awt / n;
  print("\nAverage tat is %f", atat);
  print("\n average waiting time is %f", awt);
  getch();
}

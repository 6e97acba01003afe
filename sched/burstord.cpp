// burstord: non-preemptive shortest-job-first CPU scheduling. Every job is
// present at time 0; the jobs run one after the other in ascending order of
// burst time, so a job waits exactly until it starts.
#include "console.h"

int main() {
  short n;
  short bt[10];  // entries 1 to n: the tables are used from entry 1
  long st[10];   // times are sums of bursts: exact beyond 16 bits
  long et[10];
  long wt[10];
  short temp;
  long tot;
  float avg;

  clrscr();
  print("ENTER THE NO.OF JOBS : ");
  n = read_number("the number of jobs");
  if (n > 9) bad_input("at most 9 jobs fit (got %d)", n);
  for (int i = 1; i <= n; i++) {
    print("\n \n ENTER %d PROCESS BURST TIME: ", i);
    bt[i] = read_number("a burst time");
  }

  for (int i = 1; i <= n; i++) {
    // Bring the smallest of the bursts still unplaced to entry i; equal
    // bursts are never exchanged.
    for (int j = i + 1; j <= n; j++) {
      if (bt[i] > bt[j]) {
        temp = bt[i];
        bt[i] = bt[j];
        bt[j] = temp;
      }
    }
    // Each job starts when the one before it ends.
    if (i == 1) {
      st[1] = 0;
      et[1] = bt[1];
      wt[1] = 0;
    } else {
      st[i] = et[i - 1];
      et[i] = st[i] + bt[i];
      wt[i] = st[i];
    }
  }

  print("\n\n BURST TIME \t STARTING TIME \t END TIME \t   WAIT TIME\n");
  print("\n ********************************************************\n");
  for (int i = 1; i <= n; i++) print("\n %5d %15d %15d %15d", bt[i], st[i], et[i], wt[i]);
  print("\n ********************************************************\n");
  if (n == 0) bad_input("the number of jobs must not be 0 (the averages divide by it)");

  tot = 0;
  for (int i = 1; i <= n; i++) tot += wt[i];
  avg = static_cast<float>(tot) / static_cast<float>(n);
  print("\n\n\n TOTAL WAITING TIME=%d", tot);
  print("\n\n\n AVERAGE WAITING TIME=%f", avg);

  // Every job is present from time 0, so its end time is its turnaround time.
  tot = 0;
  for (int i = 1; i <= n; i++) tot += et[i];
  avg = static_cast<float>(tot) / static_cast<float>(n);
  print("\n\n\n TOTAL TURNAROUND TIME=%d", tot);
  print("\n\n AVERAGE TURNAROUND TIME=%f", avg);

  tot = 0;
  for (int i = 1; i <= n; i++) tot += st[i];
  avg = static_cast<float>(tot) / static_cast<float>(n);
  print("\n\n\n TOTAL STARTING TIME=%d", tot);
  print("\n\n AVERAGE RESPONSE TIME=%f", avg);
  getch();
}

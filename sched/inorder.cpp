// inorder: first-come-first-served CPU scheduling. Every process is present
// at time 0 and runs to completion in the order typed, so each one waits for
// the bursts of all the processes typed before it.
#include "console.h"

int main() {
  short n;
  char p[10][5];
  short bt[10];
  long wt[10];  // sums of bursts: exact beyond 16 bits
  long tot = 0;
  float avg = 0;

  clrscr();
  print("enter no of processes:");
  n = read_number("the number of processes");
  if (n > 10) bad_input("at most 10 processes fit (got %d)", n);
  if (n == 0) bad_input("the number of processes must not be 0 (the average divides by it)");
  for (int i = 0; i < n; i++) {
    print("enter process%d name: ", i + 1);
    read_word(p[i], sizeof p[i], "a process name");
    print("enter process time: ");
    bt[i] = read_number("a process time");
  }

  // The first process waits for nothing; each later one for the one before it
  // and everything that one waited for.
  wt[0] = 0;
  for (int i = 1; i < n; i++) {
    wt[i] = wt[i - 1] + bt[i - 1];
    tot += wt[i];
  }
  avg = static_cast<float>(tot) / static_cast<float>(n);

  print("  PROCESS NAME\t\t  Burst TIME\t\t   WAITING TIME\n");
  for (int i = 0; i < n; i++) print("%9s\t  %14d\t   \t%10d\n", p[i], bt[i], wt[i]);
  print("total waiting time=%d\n avg waiting time=%f", tot, avg);
  getch();
}

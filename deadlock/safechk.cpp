// safechk: the safety check of deadlock avoidance. A process is satisfied when
// every one of its requests fits the free instances; it then finishes and
// hands its whole allocation back. n passes over the processes in index order
// find every process that can finish; the state is safe when all of them do.
#include "console.h"

int main() {
  short n, m;
  [[maybe_unused]] short e[15];  // read and kept; the check never needs them
  long a[15];                    // free instances: grows with every release, exact beyond 16 bits
  short c[15][15], r[15][15];
  short count = 0, cou, flag;

  clrscr();
  print("\nEnter no of processes:");
  n = read_number("the number of processes");
  if (n > 15) bad_input("at most 15 processes fit (got %d)", n);
  print("\nEnter no of resource classes:");
  m = read_number("the number of resource classes");
  if (m > 15) bad_input("at most 15 resource classes fit (got %d)", m);
  for (int j = 0; j < m; j++) {
    print("\nEnter instances of resource class%d(resources in existence):", j + 1);
    e[j] = read_number("the instances in existence");
    print("\nEnter free vectors of resource class%d(resources available):", j + 1);
    a[j] = read_number("the free instances");
  }
  print("\nEnter the current allocation matrix.\n");
  for (int i = 0; i < n; i++)
    for (int j = 0; j < m; j++) c[i][j] = read_number("an allocation");
  print("\nEnter the request matrix.\n");
  for (int i = 0; i < n; i++)
    for (int j = 0; j < m; j++) r[i][j] = read_number("a request");

  // An allocation row of -1 marks a finished process; there is no other mark.
  for (int l = 0; l < n; l++) {
    for (int i = 0; i < n; i++) {
      cou = 0;
      flag = 0;
      for (int j = 0; j < m; j++) {
        if (r[i][j] <= a[j]) {
          cou++;
          if (c[i][j] == -1) flag++;
        }
      }
      if (cou == m && flag != m) {
        print("\nprocess %d is satisfied", i + 1);
        count++;
        for (int k = 0; k < m; k++) {
          a[k] += c[i][k];
          print("\na[%d]=%d\t", k, a[k]);
          getch();
          c[i][k] = -1;
        }
      }
      getch();
    }
  }

  if (count == n)
    print("\nprocesses are completed.\n");
  else
    print("\nUnsafe state occurs.\n");
  getch();
}

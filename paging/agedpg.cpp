// agedpg: first-in-first-out page replacement in three frames. A fault loads
// the frame at the write position, which runs 0, 1, 2 and then wraps to 0, so
// the page replaced is always the one that has been in memory longest. Only
// the fault count and the fault ratio are shown, never the frames.
#include "console.h"

// What a frame holds before its first load: no 16-bit page number equals it,
// so a reference to page 0 faults like any other.
const int empty = 32768;

int queue[3] = {empty, empty, empty};  // the frames

struct queue {
  short f;  // write position: the frame the next fault loads; 3 wraps to frame 0
  short p;  // page faults so far
} R;

// 1 when one of the three frames holds page x.
int search(int x) {
  for (int i = 0; i < 3; i++)
    if (queue[i] == x) return 1;
  return 0;
}

// A fault just after frame 2 was written: start again at frame 0.
void insert(int x) {
  R.f = 0;
  queue[R.f++] = x;
  R.p++;
}

int main() {
  short string[25];
  short n, t;
  float r;

  clrscr();
  print("enter the length of reference string");
  n = read_number("the length of the reference string");
  if (n > 25) bad_input("at most 25 references fit (got %d)", n);
  print("enter the reference string");
  for (int i = 0; i < n; i++) string[i] = read_number("a page of the reference string");

  for (int i = 0; i < n; i++) {
    t = string[i];
    int m = search(t);
    if (m == 1) continue;  // a hit changes nothing
    if (R.f == 3) {
      insert(t);
    } else {
      queue[R.f++] = t;
      R.p++;
    }
  }

  if (n == 0)
    bad_input("the length of the reference string must not be 0 (the ratio divides by it)");
  r = static_cast<float>(R.p) / static_cast<float>(n);
  print("\nnumber of Page Faults=%d", R.p);
  print("\npage fault ratio is =%f", r);
  getch();
  return 0;
}

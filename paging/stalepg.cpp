// stalepg: least-recently-used page replacement in three frames. A fault
// loads the frame at the write position, which runs 0, 1, 2 and then wraps to
// 0, as in first-in-first-out; but every hit reorders the frames so that the
// write position always meets the page used longest ago. Only the fault count
// and the fault ratio are shown, never the frames.
#include "console.h"

// What a frame holds before its first load: no 16-bit page number equals it,
// so a reference to page 0 faults like any other.
const int empty = 32768;

int queue[3] = {empty, empty, empty};  // the frames

struct queue {
  short f;  // write position: the frame the next fault loads; 3 wraps to frame 0
  short p;  // page faults so far
} R;

// 1 when one of the three frames holds page x. Read cyclically from the write
// position, the frames run from least to most recently used; a hit moves its
// page to the most recently used end, the frame just before the write
// position, and the pages in between move one place towards the write
// position. Frames not loaded yet lie at and after the write position, so no
// hit moves them.
int search(int x) {
  for (int i = 0; i < 3; i++) {
    if (queue[i] != x) continue;
    int t = queue[i];
    int newest = (R.f + 2) % 3;
    int j = i;
    while (j != newest) {
      queue[j] = queue[(j + 1) % 3];
      j = (j + 1) % 3;
    }
    queue[j] = t;
    return 1;
  }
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
    if (m == 1) continue;  // the hit has already reordered the frames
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

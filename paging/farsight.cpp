// farsight: optimal page replacement. While frames are free, faults load them
// in order; once all are in use, a fault replaces the page whose next use lies
// farthest ahead in the string. Prints the page in every frame after every
// reference (0 before the frame is loaded), the fault count and the ratio.
#include "console.h"

// What a frame holds before its first load: no 16-bit page number equals it,
// so a reference to page 0 faults like any other.
const int empty = 32768;

int alloc[5] = {empty, empty, empty, empty, empty};  // the page in each frame
short address[5];                                    // the reference string
short ipage;                                         // frames loaded so far
short iframe;                                        // the frame the last fault loaded
short flag = 1;                                      // 1 while the frames are being loaded
float p;                                             // page faults
short i;                                             // the current reference
short j, m;                                          // frame and column indexes
short fsize, psize;
short output[5][5];  // row: frame, column: reference; the page the frame holds after it

// 1 when one of the frames holds page x.
int check(int x) {
  for (j = 0; j < fsize; j++)
    if (alloc[j] == x) return 1;
  return 0;
}

// Counts a fault and returns the frame the faulting page goes into.
int lru() {
  short count = 0;
  short frame[5] = {};  // -1: the look-ahead has met this frame's page

  p += 1.0f;
  if (flag == 1) return ipage++;
  // Mark the frames in the order their pages come back, until one is left:
  // its page is used farthest ahead. If the string ends first, several stay
  // unmarked (never used again) and the lowest of them goes.
  for (short m = i; m < psize && count < fsize - 1; m++)
    for (short n = 0; n < fsize; n++)
      if (alloc[n] == address[m] && frame[n] == 0) {
        frame[n] = -1;
        count++;
      }
  short n = 0;
  while (frame[n] != 0) n++;
  return n;
}

int main() {
  clrscr();
  print("Enter the length of reference string:");
  psize = read_number("the length of the reference string");
  if (psize > 5) bad_input("at most 5 references fit (got %d)", psize);
  print("Enter the frame size:");
  fsize = read_number("the frame size");
  if (fsize < 1 || fsize > 5) bad_input("the frame size must be 1 to 5 (got %d)", fsize);
  print("Enter the reference string:");
  for (i = 0; i < psize; i++) address[i] = read_number("a page of the reference string");

  for (i = 0; i < psize; i++) {
    if (check(address[i])) continue;
    if (iframe >= fsize - 1) flag = 0;  // the last frame is loaded: look ahead from now on
    iframe = lru();
    alloc[iframe] = address[i];
    // The frame shows this page until a later fault in it overwrites the rest of the row.
    for (m = i; m < psize; m++) output[iframe][m] = address[i];
  }

  for (j = 0; j < fsize; j++) {
    for (m = 0; m < psize; m++) print("%d", output[j][m]);
    print("\n");
  }
  print("\n page fault =%f", p);
  if (psize == 0)
    bad_input("the length of the reference string must not be 0 (the ratio divides by it)");
  print("\npage fault ratio=%f", p / static_cast<double>(psize));
  getch();
  return 0;
}

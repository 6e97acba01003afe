// rarepg: least-frequently-used page replacement. While frames are free,
// faults load them in order; once all are in use, a fault replaces the page
// referenced least often so far. After every reference the frames are drawn
// as a row of boxes, with the page of each reference beside the rows. Built
// twice: rarepg2 draws the same rows in a second layout.
#include "console.h"

#ifdef RAREPG_SECOND_LAYOUT
// The border on row 1; each page at the left edge of its row.
const char* const header = "\t\t\t";
const char* const border = "_ _";
const char* const reference = "\n%d";
#else
// The border on row 5; each page at the end of the row above its frames.
const char* const header = "\n\n\n\n\t\t\t";
const char* const border = " _ __";
const char* const reference = "%8d";
#endif

// What a frame holds before its first load: no 16-bit page number equals it,
// so a reference to page -1 faults like any other.
const int empty = 32768;

short re[30];     // the reference string, entries 1 to nr
int p[10];        // the frames, entries 1 to no
short nr, no;     // references and frames, as typed
short j = 1;      // the next frame to load while frames are still free
short line = 6;   // the screen row of the next frame row
short a1;         // frames holding the current page: 0 means a fault
short a, nk, ch;  // references to a frame's page before this one, the earliest, the scan
short i, k;       // reference and frame indexes

struct {
  short st;   // the lowest reference count found so far (100: none yet)
  short ps;   // the frame chosen so far
  short pos;  // the earliest reference among pages referenced once (100: none yet)
} opr;

// Draws the page of reference i and, from column 25 of the next row, the
// frames as they stand after it: an empty frame as a blank cell.
void display(int no, int* p, int i) {
  if (i == 1) {
    print(header);
    for (int c = 1; c <= no; c++) print(border);
  }
  print(reference, re[i]);
  gotoxy(25, line++);  // below row 25 this is ignored: the row follows on
  for (int c = 1; c <= no; c++) {
    print("|_");
    if (p[c] == empty)
      print(" ");
    else
      print("%d", p[c]);
    print("_");
  }
  print("|");
}

int main() {
  clrscr();
  print("Enter length of reference string:");
  nr = read_number("the length of the reference string");
  if (nr > 29) bad_input("at most 29 references fit (got %d)", nr);
  print(" Enter reference string:");
  for (i = 1; i <= nr; i++) re[i] = read_number("a page of the reference string");
  print("\n Enter number of frames:");
  no = read_number("the number of frames");
  if (no > 9) bad_input("at most 9 frames fit (got %d)", no);
  clrscr();
  for (k = 1; k <= no; k++) p[k] = empty;

  for (i = 1; i <= nr; i++) {
    a1 = 0;
    opr.st = 100;
    opr.pos = 100;
    for (k = 1; k <= no; k++)
      if (p[k] == re[i]) a1++;
    if (a1 == 0 && j <= no) {
      p[j++] = re[i];
    } else if (a1 == 0 && no > 0) {
      // Fewest references so far goes; among pages referenced once, the one
      // referenced first; among pages tied at a higher count, the highest frame.
      // Every earlier reference counts, also those before the page was last loaded.
      for (k = 1; k <= no; k++) {
        a = 0;
        for (ch = i - 1; ch >= 1; ch--)
          if (re[ch] == p[k]) {
            a++;
            nk = ch;
          }
        if (a > 1 && opr.st >= a) {
          opr.st = a;
          opr.ps = k;
        }
        if (a == 1 && opr.pos > nk) {
          opr.pos = nk;
          opr.ps = k;
          opr.st = 1;
        }
      }
      p[opr.ps] = re[i];
    }
    display(no, p, i);
  }
  print("\n");
  getch();
  return 0;
}

// flatcat: a single-level directory. One directory holds every file: a row of
// coloured cells, one per name with the name in it, each joined by a short
// line to a small circle that stands for the file.
#include "console.h"
#include "drawing.h"

short n = 0;
char a[50][50];
const short cols[9] = {2, 5, 1, 3, 4, 6, 8, 7, 9};

void readfiles() {
  print("\nEnter no. of directories:");
  // Not a number: n stays 0 and the text stays in the input.
  scan_number(n, "the number of file names");
  if (n > 50) bad_input("at most 50 file names fit (got %d)", n);
  for (short i = 0; i < n; i++) {
    print("Enter file name:");
    read_word(a[i], sizeof a[i], "a file name");
  }
}

void fillspace() {
  outtextxy(70, 205, "Directory");
  outtextxy(100, 255, "Files");
  for (short i = 0; i < n; i++) {
    setfillstyle(1, cols[i % 9]);  // nine colours, taken in turn
    // Ten cells to a row, rows 40 pixels apart.
    short x1 = 150 + 40 * (i % 10);
    short y1 = 200 + 40 * (i / 10);
    bar(x1, y1, x1 + 30, y1 + 15);
    outtextxy(x1 + 7, y1 + 3, a[i]);
    line(x1 + 15, y1 + 15, x1 + 15, y1 + 50);
    circle(x1 + 15, y1 + 60, 7);
  }
}

int main() {
  int gd = 0, gm;
  initgraph(gd, gm, "");
  readfiles();
  fillspace();
  getch();
  closegraph();
}

// usercat: a two-level directory. Each directory of the first level is a
// coloured cell joined by a slanting line to its own row of file cells, in
// its colour, each file cell joined to a small circle that stands for it.
#include "console.h"
#include "drawing.h"

struct file_info {
  char name[10];
  struct {
    char file[10];
  } k[10];
};

file_info f[10];
short m[10];
short n = 0;
const short cols[9] = {2, 5, 1, 3, 4, 6, 8, 7, 9};
short SX1 = 100;  // where the next directory's file row begins; it only grows

void readfiles() {
  print("\nEnter no. of directories:");
  // A count that is not a number stays 0; its text is the next word read.
  scan_number(n, "the number of directories");
  if (n > 10) bad_input("at most 10 directories fit (got %d)", n);
  for (short i = 0; i < n; i++) {
    print("Enter %d directory:", i + 1);
    read_word(f[i].name, sizeof f[i].name, "a directory name");
    print("enter no.of files:");
    scan_number(m[i], "the number of files");
    if (m[i] > 10) bad_input("at most 10 files fit in a directory (got %d)", m[i]);
    for (short j = 0; j < m[i]; j++) {
      print("enter %d file name:", j + 1);
      read_word(f[i].k[j].file, sizeof f[i].k[j].file, "a file name");
    }
  }
}

void fillspace() {
  outtextxy(80, 215, "Directory");
  outtextxy(110, 265, "Files");
  for (short i = 0; i < n; i++) {
    setfillstyle(1, cols[i % 9]);  // nine colours, taken in turn
    short x1 = 250 + 50 * (i % 10);
    short y1 = 200 + 40 * (i / 10);
    bar(x1, y1, x1 + 50, y1 + 15);
    outtextxy(x1 + 7, y1 + 3, f[i].name);
    // To the top-left corner of the directory's first file cell.
    line(x1 + 15, y1 + 15, SX1 + 50, 250);
    SX1 = SX1 + 50;
    for (short j = 0; j < m[i]; j++) {
      setfillstyle(1, cols[i % 9]);
      x1 = SX1 + 40 * (j % 10);
      y1 = 250 + 40 * (j / 10);
      bar(x1, y1, x1 + 40, y1 + 15);
      outtextxy(x1 + 7, y1 + 3, f[i].k[j].file);
      line(x1 + 15, y1 + 15, x1 + 15, y1 + 50);
      circle(x1 + 15, y1 + 60, 7);
    }
    SX1 = SX1 + 100;
  }
}

int main() {
  int gd = 0, gm;
  initgraph(gd, gm, "");
  readfiles();
  cleardevice();
  getch();
  fillspace();
  getch();
  closegraph();
  getch();
}

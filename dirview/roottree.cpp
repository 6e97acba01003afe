// roottree: a rooted directory drawn as a tree. The root is a box with its
// name; below it one circle per file, the screen's width cut into equal
// slots, each circle joined to the root box and labelled with its name.
#include "console.h"
#include "drawing.h"

int main() {
  char name[5];
  char fname[5][20];
  short n, b, b1, b2, m;
  int gd = 0, gm;

  initgraph(gd, gm, "");
  clrscr();
  setbkcolor(14);
  print("enter root directory name");
  read_word(name, sizeof name, "the root directory name");
  // The root box shows while the dialogue goes on.
  rectangle(200, 200, 300, 250);
  outtextxy(225, 225, name);
  print("enter no of files");
  n = read_number("the number of files");
  if (n == 0) bad_input("the number of files must not be 0 (the slot width divides by it)");
  if (n > 5) bad_input("at most 5 files fit (got %d)", n);
  for (short i = 0; i < n; i++) {
    print("enter name of file%d", i + 1);
    read_word(fname[i], sizeof fname[i], "a file name");
  }

  // n equal slots across the screen; each circle in the middle of its slot.
  b = 640 / n;
  b1 = 0 * b;
  b2 = 1 * b;
  m = (b1 + b2) / 2;
  for (short i = 0; i < n; i++) {
    setcolor(15);
    circle(i * b + m, 350, 25);
  }
  for (short i = 0; i < n; i++) {
    line(242, 242, i * b + m, 325);
    setbkcolor(3);
    outtextxy(i * b + m, 350, fname[i]);
  }
  getch();  // the program ends still in graphics mode
}

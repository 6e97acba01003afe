// dupask: asks for a source and a destination file and copies the source,
// writing every character twice. Both files are in text mode: carriage
// returns in the source are dropped, a Ctrl-Z ends it, and every line feed
// written becomes carriage return + line feed, so a line end becomes two.
// A copy that fails leaves the destination as it was.
#include "console.h"
#include "textfile.h"

int main() {
  char file[60], file2[60];

  clrscr();
  print("enter the source file name : ");
  read_word(file, sizeof file, "the source file name");
  print("enter the destination file name : ");
  read_word(file2, sizeof file2, "the destination file name");

  TextFile* f = open_text(file, "r");
  if (f == nullptr) file_failed();
  // The destination is written under a temporary name and renamed over it
  // at the close, so neither it nor the source is ever emptied.
  TextFile* f2 = open_copy(file2, f);
  if (f2 == nullptr) file_failed();

  // The characters come a block at a time, as the source stores them, and
  // each is written twice: "ab" as "aabb", a line end as two line ends.
  for (auto block = text_stored_block(f); !block.empty(); block = text_stored_block(f))
    if (!text_write_twice(f2, block)) break;  // the close reports the error
  if (!close_copy(f, f2)) file_failed();      // closes both on every path
  getch();
}

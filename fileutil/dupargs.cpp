// dupargs: copies the file named first on the command line to the file named
// second, in text mode: carriage returns are dropped, a Ctrl-Z ends the
// source, and each line feed is written as carriage return + line feed.
// "success" is written only when every character reached the destination.
#include "console.h"
#include "textfile.h"

// Copies the characters a block at a time, until the end of the source or
// the first failed write, which the final close then reports.
void copy_stream(TextFile* fp1, TextFile* fp2) {
  for (auto block = text_block(fp1); !block.empty(); block = text_block(fp1))
    if (!text_write(fp2, block)) return;
}

// The copy failed: says so, with the reason on standard error, and ends with status 1.
[[noreturn]] void not_success(const char* name) {
  print("not success");
  file_failed(name);
}

int main(int argc, char* argv[]) {
  clrscr();
  if (argc != 3) {
    print("invalid number of arguements ");
    getch();
    return 2;
  }
  TextFile* f = open_text(argv[1], "r");
  if (f == nullptr) not_success(argv[1]);
  // Opening the source for writing would empty it before a byte is copied.
  if (same_file(f, argv[2])) {
    print("not success");
    bad_input("%s and %s are the same file", argv[1], argv[2]);
  }
  TextFile* f2 = open_text(argv[2], "w");
  if (f2 == nullptr) not_success(argv[2]);
  copy_stream(f, f2);
  if (!close_text(f)) not_success(argv[1]);
  if (!close_text(f2)) not_success(argv[2]);
  print("success");
  return 0;
}

// dupargs: copies the file named first on the command line to the file named
// second, in text mode: carriage returns are dropped, a Ctrl-Z ends the
// source, and each line feed is written as carriage return + line feed.
// "success" is written only when every character reached the destination;
// a copy that fails leaves the destination as it was.
#include "console.h"
#include "textfile.h"

// The copy failed: says so, with the reason on standard error, and ends with status 1.
[[noreturn]] void not_success() {
  print("not success");
  file_failed();
}

// Copies the characters a block at a time, as the source stores them, until
// the end of the source or the first failed write; false when the copy
// failed. A block of CR LF text is written just as it was read.
bool copy_stream(TextFile* fp1, TextFile* fp2) {
  for (auto block = text_stored_block(fp1); !block.empty(); block = text_stored_block(fp1))
    if (!text_write_stored(fp2, block)) break;  // the close reports the error
  return close_copy(fp1, fp2);
}

int main(int argc, char* argv[]) {
  clrscr();
  if (argc != 3) {
    print("invalid number of arguements ");
    getch();
    return 2;
  }
  TextFile* f = open_text(argv[1], "r");
  if (f == nullptr) not_success();
  // The destination is written under a temporary name and renamed over it
  // at the close, so neither it nor the source is ever emptied.
  TextFile* g = open_copy(argv[2], f);
  if (g == nullptr || !copy_stream(f, g)) not_success();
  print("success");
}

// texttaly: counts the words, lines and letters ("chars") of a text file. A
// word is counted at every space and every line feed, a line at every line
// feed, a char at every letter A-Z or a-z. The file is read in text mode:
// carriage returns never reach the counts, and a Ctrl-Z ends the file.
#include "console.h"
#include "textfile.h"

int main() {
  char file[60];
  long words = 0, lines = 0, chaar = 0;  // exact beyond 16 bits

  clrscr();
  print("enter the file name: ");
  read_word(file, sizeof file, "the file name");
  TextFile* f = open_text(file, "r");
  if (f == nullptr) file_failed();

  // The characters come a block at a time. The counts of a block of at most
  // 32767 characters fit 16 bits, and 16-bit counts the processor adds up
  // eight at a time; the totals are long.
  for (auto block = text_block(f, 32767); !block.empty(); block = text_block(f, 32767)) {
    short spaces_and_feeds = 0, feeds = 0, letters = 0;
    for (unsigned char ch : block) {
      spaces_and_feeds += ch == ' ' || ch == '\n';
      feeds += ch == '\n';
      letters += (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    }
    words += spaces_and_feeds;
    lines += feeds;
    chaar += letters;
  }
  if (!close_text(f)) file_failed();  // a read that failed

  print("\nnumber of words : %d", words);
  print("\nnumber of lines : %d", lines);
  print("\nnumber of chars : %d", chaar);
  getch();
}

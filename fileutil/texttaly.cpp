// texttaly: counts the words, lines and letters ("chars") of a text file. A
// word is counted at every space and every line feed, a line at every line
// feed, a char at every letter A-Z or a-z. The file is read in text mode:
// carriage returns never reach the counts, and a Ctrl-Z ends the file.
#include "console.h"
#include "textfile.h"

int main() {
  char file[60];

  clrscr();
  print("enter the file name: ");
  read_word(file, sizeof file, "the file name");
  TextFile* f = open_text(file, "r");
  if (f == nullptr) file_failed();

  // The text comes a block at a time as the file stores it, up to a Ctrl-Z;
  // the tally looks at many characters at once.
  TextTally counts = text_tally(f);
  if (!close_text(f)) file_failed();  // a read that failed

  std::uint64_t words = counts.words, lines = counts.lines, chaar = counts.letters;
  print("\nnumber of words : %d", words);
  print("\nnumber of lines : %d", lines);
  print("\nnumber of chars : %d", chaar);
  getch();
}

// texttaly: counts the words, lines and letters ("chars") of a text file. A
// word is counted at every space and every line feed, a line at every line
// feed, a char at every letter A-Z or a-z. The file is read in text mode:
// carriage returns never reach the counts, and a Ctrl-Z ends the file.
#include "console.h"
#include "textfast.h"
#include "textfile.h"

int main() {
  char file[60];

  clrscr();
  print("enter the file name: ");
  read_word(file, sizeof file, "the file name");
  TextFile* f = open_text(file, "r");
  if (f == nullptr) file_failed();

  // The text comes a block at a time as the file stores it, up to a Ctrl-Z.
  // A carriage return is no space, line feed or letter, so it counts as
  // nothing, just as if reading had dropped it. The tally looks at many
  // characters at once, and its counts are exact far beyond 16 bits.
  textfast::Counts counts;
  for (auto block = text_stored_block(f); !block.empty(); block = text_stored_block(f))
    textfast::chosen().tally(block.data(), block.size(), counts);
  if (!close_text(f)) file_failed();  // a read that failed

  std::uint64_t words = counts.words, lines = counts.lines, chaar = counts.letters;
  print("\nnumber of words : %d", words);
  print("\nnumber of lines : %d", lines);
  print("\nnumber of chars : %d", chaar);
  getch();
}

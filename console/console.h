// console.h: everything the programs use of the text console.
//
// The screen is 80 columns by 25 rows. Output goes to standard output; on a
// terminal the cursor is placed with VT100 sequences, off one (a file, a pipe)
// the same screens are written as plain text. Typed answers are read from
// standard input, white space separating them.
#pragma once

#include "format.h"

// console.cpp: the screen
void clrscr();              // empty the screen; cursor to column 1, row 1
void gotoxy(int x, int y);  // cursor to column x, row y, from 1; off the screen: ignored
int getch();                // wait for a fresh key, unechoed; -1 when input has ended

void write_text(const std::string& text);  // at the cursor, as it stands

// Writes the format with its values: "%d", "%s", "%f", "%c" and "%%", each
// with an optional width that right-aligns with spaces and never cuts.
template <typename... Values>
void print(Format<std::type_identity_t<Values>...> format, const Values&... values) {
  const FormatArg args[] = {FormatArg(values)..., FormatArg(0)};
  write_text(format_text(format.text(), args, sizeof...(values)));
}

// console.cpp: typed answers. What they say of a bad answer is "what": a phrase
// such as "the number of processes" or "a process name".

// One "%d" answer, a 16-bit signed number. Anything else, or the end of the
// input, is bad input: reported, and the program ends with status 1.
short read_number(const char* what);

// One "%s" answer into a name of the given capacity (the NUL included).
// A longer word, or the end of the input, is bad input.
void read_word(char* word, int capacity, const char* what);

// The forgiving "%d" of the diagrams: a failed conversion leaves "target" as it
// was and the offending character unread; returns whether a number was read.
// Out of range and the end of the input are still bad input.
bool scan_number(short& target, const char* what);

// Reports bad input as "program: message" on standard error and ends the
// program with status 1.
[[noreturn]] void bad_input(const std::string& message);

template <typename... Values>
[[noreturn]] void bad_input(Format<std::type_identity_t<Values>...> format,
                            const Values&... values) {
  const FormatArg args[] = {FormatArg(values)..., FormatArg(0)};
  bad_input(format_text(format.text(), args, sizeof...(values)));
}

// The program's own name, as messages show it.
const char* program_name();

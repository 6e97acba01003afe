// scan.h: the programs' scanf fields, read from a buffer of typed answers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The longest answer taken, in bytes. A longer one is bad input, found out by
// looking one byte further, so endless input without white space (a stream of
// NUL bytes) never makes the buffer grow.
constexpr std::size_t longest_answer = 4096;

// The typed answers not consumed yet. "refill" supplies more bytes when the
// buffer runs dry and returns "" at the end of the input; after that end it is
// never called again (one Ctrl-D on a terminal ends the input for good).
class Input {
 public:
  explicit Input(std::function<std::string()> refill) : refill_(std::move(refill)) {}

  int peek(std::size_t ahead = 0);  // a byte 0..255, or -1 past the end
  int take();
  // White space skipped, then the next word, left unread: at most
  // longest_answer + 1 bytes of it, enough to tell a word that is too long.
  std::string next_word();

  // An answer has just been read: the key wait that follows passes over
  // the rest of its line.
  void answer_read() { answer_line_open_ = true; }
  void skip_answer_line_end();

 private:
  std::function<std::string()> refill_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool answer_line_open_ = false;
};

enum class Scan { ok, not_a_number, out_of_range, too_long, end_of_input };

bool is_white(int c);

// "%d": white space skipped, an optional sign, decimal digits, into a 16-bit
// signed value. A failed conversion leaves "target" unchanged and the
// offending characters unread; an out-of-range number is consumed. A word
// longer than longest_answer is too long, whatever it holds, and left unread.
Scan scan_number(Input& input, short& target);

// "%s": white space skipped, then the run of non-white bytes; too long (and
// left unread) past longest_answer bytes.
Scan scan_word(Input& input, std::string& word);

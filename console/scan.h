// scan.h: the programs' scanf fields, read from a buffer of typed answers.
#pragma once

#include <functional>
#include <string>

// The typed answers not consumed yet. "refill" supplies more bytes when the
// buffer runs dry and returns "" at the end of the input.
class Input {
 public:
  explicit Input(std::function<std::string()> refill) : refill_(std::move(refill)) {}

  int peek(std::size_t ahead = 0);  // a byte 0..255, or -1 past the end
  int take();
  std::string next_word();  // white space skipped, then the next word, left unread

  // An answer has just been read: the key wait that follows passes over
  // the rest of its line.
  void answer_read() { answer_line_open_ = true; }
  void skip_answer_line_end();

 private:
  std::function<std::string()> refill_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool answer_line_open_ = false;
};

enum class Scan { ok, not_a_number, out_of_range, end_of_input };

bool is_white(int c);

// "%d": white space skipped, an optional sign, decimal digits, into a 16-bit
// signed value. A failed conversion leaves "target" unchanged and the
// offending characters unread; an out-of-range number is consumed.
Scan scan_number(Input& input, short& target);

// "%s": white space skipped, then the run of non-white bytes.
Scan scan_word(Input& input, std::string& word);

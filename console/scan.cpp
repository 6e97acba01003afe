/*
 * Reads answers separated by white space from a buffer refilled on demand. The scan functions skip
 * white space, measure the word through next_word while it is still unread, and only then consume
 * it, so a word refused for its length stays in the input.
 */
#include "console/scan.h"

int Input::peek(std::size_t ahead) {
  while (position_ + ahead >= buffer_.size()) {
    if (ended_) return -1;
    std::string more = refill_();
    if (more.empty()) {
      ended_ = true;
      return -1;
    }
    // Consumed bytes go only when new ones arrive; position_ must return to 0 with them.
    buffer_.erase(0, position_);
    position_ = 0;
    buffer_ += more;
  }
  return static_cast<unsigned char>(buffer_[position_ + ahead]);
}

int Input::take() {
  int c = peek();
  if (c != -1) ++position_;
  return c;
}

std::string Input::next_word() {
  while (is_white(peek())) take();
  std::string word;
  for (std::size_t i = 0; i <= longest_answer && peek(i) != -1 && !is_white(peek(i)); ++i)
    word += static_cast<char>(peek(i));
  return word;
}

void Input::skip_answer_line_end() {
  // The flag makes this work once per answer, so a second key wait does not swallow another line
  // end.
  if (!answer_line_open_) return;
  answer_line_open_ = false;
  while (peek() == ' ' || peek() == '\t' || peek() == '\r') take();
  if (peek() == '\n') take();
}

bool is_white(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static void skip_white(Input& input) {
  while (is_white(input.peek())) input.take();
}

static bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

static bool word_too_long(Input& input) {
  return input.next_word().size() > longest_answer;
}

Scan scan_number(Input& input, short& target) {
  skip_white(input);
  if (input.peek() == -1) return Scan::end_of_input;
  if (word_too_long(input)) return Scan::too_long;
  bool negative = input.peek() == '-';
  std::size_t sign = (negative || input.peek() == '+') ? 1 : 0;
  // Looks past the sign before taking it, so "-x" stays unread as a whole.
  if (!is_digit(input.peek(sign))) return Scan::not_a_number;
  if (sign) input.take();
  long value = 0;
  while (is_digit(input.peek())) {
    // Digits stop counting once value passes 32768, so a long number cannot overflow, yet all are
    // consumed. 32768 itself must survive for -32768.
    if (value <= 32768)
      value = value * 10 + (input.take() - '0');
    else
      input.take();
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return Scan::out_of_range;
  target = static_cast<short>(value);
  return Scan::ok;
}

Scan scan_word(Input& input, std::string& word) {
  skip_white(input);
  if (input.peek() == -1) return Scan::end_of_input;
  if (word_too_long(input)) return Scan::too_long;
  word.clear();
  while (input.peek() != -1 && !is_white(input.peek())) word += static_cast<char>(input.take());
  return Scan::ok;
}

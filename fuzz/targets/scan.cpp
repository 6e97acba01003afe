// The number and word scanner, against a model of the whole answer stream.
// The input is cut into answers (the stream) and the choices of the run: how
// the stream arrives (any split into blocks) and which reads are made. After
// every read the scanner's result, value and position must be the model's:
// an answer longer than longest_answer is too long and left unread, a number
// is in range or an error; nothing past the stream is ever read, and once the
// stream has ended it is never asked for more.
#include "console/scan.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

namespace {

bool white(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool digit(int c) {
  return c >= '0' && c <= '9';
}

// The stream as it stands, and how far the scanner should have read it.
struct Model {
  std::string stream;
  std::size_t at = 0;
  bool line_open = false;

  int peek(std::size_t ahead = 0) const {
    return at + ahead < stream.size() ? static_cast<unsigned char>(stream[at + ahead]) : -1;
  }
  void skip_white() {
    while (white(peek())) at++;
  }
  bool word_too_long() const {
    std::size_t length = 0;
    while (peek(length) != -1 && !white(peek(length))) length++;
    return length > longest_answer;
  }

  Scan number(short& target) {
    skip_white();
    if (peek() == -1) return Scan::end_of_input;
    if (word_too_long()) return Scan::too_long;
    std::size_t sign = peek() == '-' || peek() == '+';
    if (!digit(peek(sign))) return Scan::not_a_number;
    bool negative = peek() == '-';
    at += sign;
    std::string digits;
    while (digit(peek())) digits += static_cast<char>(stream[at++]);
    digits.erase(0, digits.find_first_not_of('0'));  // "" for zero
    if (digits.size() > 5) return Scan::out_of_range;
    long value = digits.empty() ? 0 : std::atol(digits.c_str());
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return Scan::out_of_range;
    target = static_cast<short>(value);
    return Scan::ok;
  }

  Scan word(std::string& out) {
    skip_white();
    if (peek() == -1) return Scan::end_of_input;
    if (word_too_long()) return Scan::too_long;
    out.clear();
    while (peek() != -1 && !white(peek())) out += stream[at++];
    return Scan::ok;
  }

  std::string next_word() {
    skip_white();
    std::string out;
    for (std::size_t i = 0; i <= longest_answer && peek(i) != -1 && !white(peek(i)); i++)
      out += stream[at + i];
    return out;
  }

  void skip_line_end() {
    if (!line_open) return;
    line_open = false;
    while (peek() == ' ' || peek() == '\t' || peek() == '\r') at++;
    if (peek() == '\n') at++;
  }
};

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider choices(data, size);
  Model model;
  model.stream = choices.ConsumeBytesAsString(choices.ConsumeIntegralInRange<std::size_t>(0, size));

  // The stream arrives in blocks of any size; "" once it has all arrived.
  std::size_t delivered = 0;
  bool ended = false;
  Input input([&] {
    check(!ended);
    std::size_t rest = model.stream.size() - delivered;
    if (rest == 0) {
      ended = true;
      return std::string();
    }
    std::size_t count = choices.remaining_bytes() == 0
                            ? rest
                            : choices.ConsumeIntegralInRange<std::size_t>(1, rest);
    delivered += count;
    return model.stream.substr(delivered - count, count);
  });

  for (int step = 0; step < 256 && (choices.remaining_bytes() > 0 || model.peek() != -1); step++) {
    switch (choices.ConsumeIntegralInRange(0, 6)) {
      case 0: {
        short got = 1234, expected = 1234;
        if (choices.ConsumeBool()) got = expected = choices.ConsumeIntegral<short>();
        Scan result = scan_number(input, got);
        check(result == model.number(expected));
        check(got == expected);  // a failed conversion leaves the target alone
        break;
      }
      case 1: {
        std::string got = "unchanged", expected = "unchanged";
        Scan result = scan_word(input, got);
        check(result == model.word(expected));
        check(got == expected);
        check(result != Scan::ok ||
              (!got.empty() && got.find_first_of(" \t\n\r\v\f") == std::string::npos));
        break;
      }
      case 2:
        check(input.next_word() == model.next_word());
        break;
      case 3: {
        std::size_t ahead = choices.ConsumeIntegralInRange<std::size_t>(0, 8);
        check(input.peek(ahead) == model.peek(ahead));
        break;
      }
      case 4:
        check(input.take() == model.peek());
        if (model.peek() != -1) model.at++;
        break;
      case 5:
        input.answer_read();
        model.line_open = true;
        break;
      case 6:
        input.skip_answer_line_end();
        model.skip_line_end();
        break;
    }
    check(input.peek() == model.peek());  // the same place in the stream
  }
  return 0;
}

// banker_state.cpp: the banker's state parser.
#include "study/inputs/banker_state.h"

#include <algorithm>
#include <string>

#include "study/inputs/input_error.h"
#include "study/inputs/numbers.h"

namespace study {
namespace {

// Works on one line at a time: parse() sets fields_ and at_, and the handlers read them from
// there. The fields are views of the line, so whatever is kept in state_ is copied or converted
// first.
class StateParser {
 public:
  explicit StateParser(LineReader& lines) : lines_(lines) {}

  // The state is moved out at the end, so a parser object is good for one call. Requests may be
  // missing, but an available line and at least one process must have been seen.
  BankerState parse() {
    std::string_view line;
    while (lines_.next(line)) {
      fields_ = fields_of(line);
      if (fields_.empty()) continue;
      at_ = lines_.line_number();
      word_line();
    }
    if (state_.available.empty()) throw InputError("no 'available' line");
    if (state_.processes.empty()) throw InputError("no 'process' line");
    return std::move(state_);
  }

 private:
  void word_line() {
    const std::string_view word = fields_[0];
    // This word is handled before the check below, since it is the line that satisfies it. The
    // other two need resources_, which is 0 until then.
    if (word == "available") return available();
    if (state_.available.empty())
      throw input_error({at_, 1}, "expected 'available' first, got " + quoted(word));
    if (word == "process") return process();
    if (word == "request") return request();
    throw input_error({at_, 1}, quoted(word) + " is not available, process or request");
  }

  // `count` amounts from field `first` on, named `name`.
  Amounts amounts(size_t first, size_t count, std::string_view name) {
    // Checked before the loop, so no index runs past the fields. The position reported is the
    // first missing one: with 4 fields present it is 5.
    if (fields_.size() < first + count)
      throw input_error({at_, int(fields_.size()) + 1, name},
                        "missing: expected " + std::to_string(count) + " counts");
    Amounts out;
    for (size_t f = first; f < first + count; ++f)
      out.push_back(whole_number(fields_[f], 0, largest_amount, {at_, int(f + 1), name}));
    return out;
  }

  // The number of counts here fixes the width of each later group of amounts: "available 3 3 2"
  // has 4 fields, so resources_ becomes 3. As at least one count is required, a non-empty
  // state_.available also serves as the sign that the line was seen.
  void available() {
    if (!state_.available.empty()) throw input_error({at_, 1}, "a second 'available' line");
    const size_t count = fields_.size() - 1;
    if (count == 0 || count > most_resources)
      throw input_error({at_}, "expected 1 to " + std::to_string(most_resources) + " counts");
    state_.available = amounts(1, count, "available");
    resources_ = count;
  }

  // The size is tested first in both conditions, so a line that ends early is reported as
  // "nothing" instead of being indexed past its end.
  void expect_word(size_t field, std::string_view word) {
    if (fields_.size() <= field || fields_[field] != word)
      throw input_error({at_, int(field + 1)},
                        "expected '" + std::string(word) + "', got " +
                            (fields_.size() <= field ? "nothing" : quoted(fields_[field])));
  }

  // With 3 resources, field 1 is the name, 2 the word allocation, 3 to 5 its amounts, 6 the word
  // max and 7 to 9 its amounts. The optional word waiting is then field 10, with amounts in 11 to
  // 13. The process is stored only after all checks have passed.
  void process() {
    if (!state_.requests.empty()) throw input_error({at_, 1}, "a process after the first request");
    if (state_.processes.size() == most_processes)
      throw input_error({at_}, "more than " + std::to_string(most_processes) + " processes");
    if (fields_.size() < 2) throw input_error({at_, 2, "name"}, "missing");
    // Names must be unique because request() finds its process by name and index_of returns the
    // first match.
    if (index_of(fields_[1]) >= 0)
      throw input_error({at_, 2, "name"}, quoted(fields_[1]) + " is already a process");
    BankerProcess p;
    p.name = std::string(fields_[1]);
    expect_word(2, "allocation");
    p.allocation = amounts(3, resources_, "allocation");
    const size_t max_at = 3 + resources_;
    expect_word(max_at, "max");
    p.max = amounts(max_at + 1, resources_, "max");
    size_t end = max_at + 1 + resources_;
    if (fields_.size() > end) {
      expect_word(end, "waiting");
      p.waiting = amounts(end + 1, resources_, "waiting");
      end += 1 + resources_;
    }
    // By now end is past the waiting group if there was one, so for 3 resources it is 10 or 14,
    // and anything from there on is surplus.
    if (fields_.size() > end) throw input_error({at_, int(end + 1)}, "more fields than expected");
    // Holding exactly the maximum is allowed. Amount r is field 3 + r counted from 0, hence
    // position 4 + r in the message.
    for (size_t r = 0; r < resources_; ++r)
      if (p.allocation[r] > p.max[r])
        throw input_error({at_, int(4 + r), "allocation"},
                          "more than its max (" + std::to_string(p.max[r]) + ")");
    state_.processes.push_back(std::move(p));
  }

  // The amounts start at field 2, so with 3 resources a line has 5 fields and a surplus one is
  // reported at position 6.
  void request() {
    if (state_.requests.size() == most_requests)
      throw input_error({at_}, "more than " + std::to_string(most_requests) + " requests");
    if (fields_.size() < 2) throw input_error({at_, 2, "process"}, "missing");
    const int process = index_of(fields_[1]);
    if (process < 0) throw input_error({at_, 2, "process"}, quoted(fields_[1]) + " is no process");
    Amounts amount = amounts(2, resources_, "request");
    if (fields_.size() > 2 + resources_)
      throw input_error({at_, int(3 + resources_)}, "more fields than expected");
    // The process is kept as its index in state_.processes. That index stays right because
    // processes are only appended, and none is accepted after the first request.
    state_.requests.push_back({process, std::move(amount)});
  }

  // Returns -1 for an unknown name; process() wants that answer and request() refuses it.
  int index_of(std::string_view name) const {
    const auto found = std::find_if(state_.processes.begin(), state_.processes.end(),
                                    [&](const BankerProcess& p) { return p.name == name; });
    return found == state_.processes.end() ? -1 : int(found - state_.processes.begin());
  }

  // Held by reference, so the caller's reader must outlive the parser.
  LineReader& lines_;
  BankerState state_;
  std::vector<std::string_view> fields_;
  long long at_ = 0;
  size_t resources_ = 0;
};

}  // namespace

BankerState parse_banker_state(LineReader& lines) {
  return StateParser(lines).parse();
}

}  // namespace study

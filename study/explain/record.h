// record.h: the record of the values a program scanned (OSDEMO_SCANS), read
// back in order by the explanations. A line is "number N", "word W", "unread"
// (a forgiving number whose conversion failed) or "stop MESSAGE".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace study {

struct Scanned {
  enum Kind { number, word, unread } kind = number;
  int value = 0;
  std::string text;  // the word; for a number, its decimal form
};

class ScanRecord {
 public:
  explicit ScanRecord(const std::string& text);

  // The next value, when it is of that kind; nothing (and nothing taken)
  // otherwise. forgiving_number() takes an "unread" as the unchanged value.
  std::optional<int> number();
  std::optional<int> forgiving_number(int unchanged);
  std::optional<std::string> word();

  // The next value of that kind, or 0 (an empty word) with the record
  // marked short: the run stopped before the program read all it needed.
  int need_number();
  std::string need_word();
  bool ran_short() const { return ran_short_; }

  bool exhausted() const { return next_ >= values_.size(); }
  const std::vector<Scanned>& values() const { return values_; }
  const std::optional<std::string>& stop() const { return stop_; }  // the bad-input message

 private:
  std::vector<Scanned> values_;
  std::size_t next_ = 0;
  std::optional<std::string> stop_;
  bool ran_short_ = false;
};

}  // namespace study

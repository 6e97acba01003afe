// record.cpp: reading back the record of scanned values.
#include "study/explain/record.h"

#include <charconv>

namespace study {

ScanRecord::ScanRecord(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("number ", 0) == 0) {
      Scanned value{Scanned::number, 0, line.substr(7)};
      auto [at, error] = std::from_chars(line.data() + 7, line.data() + line.size(), value.value);
      if (error == std::errc() && at == line.data() + line.size()) values_.push_back(value);
    } else if (line.rfind("word ", 0) == 0) {
      values_.push_back({Scanned::word, 0, line.substr(5)});
    } else if (line == "unread") {
      values_.push_back({Scanned::unread, 0, ""});
    } else if (line.rfind("stop ", 0) == 0) {
      stop_ = line.substr(5);
    }
  }
}

std::optional<int> ScanRecord::number() {
  if (exhausted() || values_[next_].kind != Scanned::number) return std::nullopt;
  return values_[next_++].value;
}

std::optional<int> ScanRecord::forgiving_number(int unchanged) {
  if (!exhausted() && values_[next_].kind == Scanned::unread) {
    next_++;
    return unchanged;
  }
  return number();
}

int ScanRecord::need_number() {
  std::optional<int> value = number();
  ran_short_ = ran_short_ || !value;
  return value.value_or(0);
}

std::string ScanRecord::need_word() {
  std::optional<std::string> value = word();
  ran_short_ = ran_short_ || !value;
  return value.value_or("");
}

std::optional<std::string> ScanRecord::word() {
  if (exhausted() || values_[next_].kind != Scanned::word) return std::nullopt;
  return values_[next_++].text;
}

}  // namespace study

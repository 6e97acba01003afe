// record.h: the record of the values a program scanned (OSDEMO_SCANS), read
// back through the program's description. A line is "number LABEL: N",
// "word LABEL: W", "unread LABEL" (a forgiving number whose conversion
// failed) or "stop MESSAGE"; LABEL is what the program read the value for.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/programs/dialogue.h"

namespace study {

struct Scanned {
  enum Kind { number, word, unread } kind = number;
  int value = 0;
  std::string text;  // the word; for a number, its decimal form
  std::string label;
};

// A record that is not what the program's dialogue reads: a value read for
// another field, of another kind, past the program's limits, or one too many.
class RecordMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScanRecord {
 public:
  explicit ScanRecord(const std::string& text);

  const std::vector<Scanned>& values() const { return values_; }
  const std::optional<std::string>& stop() const { return stop_; }  // the bad-input message

 private:
  std::vector<Scanned> values_;
  std::optional<std::string> stop_;
};

// The record's values as the description's fields, each checked against
// the field's label, kind and limits (RecordMismatch when one does not fit).
// An "unread" is the unchanged value of a forgiving number: 0.
class RecordSource : public ValueSource {
 public:
  RecordSource(const Description& description, const ScanRecord& record)
      : description_(description), record_(record) {}
  std::optional<Value> next(const Field& field) override;
  // Throws RecordMismatch when values are left that the dialogue never read.
  void check_all_read() const;

 private:
  const Description& description_;
  const ScanRecord& record_;
  std::size_t next_ = 0;
};

// The answers of the program's dialogue; nothing when the record ends first.
std::optional<Answers> read_record(const Description& description, const ScanRecord& record);

}  // namespace study

// record.cpp: reading back the record of scanned values.
#include "study/explain/record.h"

#include <charconv>

#include "study/inputs/input_error.h"

namespace study {

namespace {

// "LABEL: VALUE" split at its first ": "; a label holds none.
bool split_label(const std::string& rest, Scanned& scanned) {
  // Splitting at the first match lets the value itself contain ": ". From "page: 7" come the label
  // "page" and the text "7"; the 2 added below skips the colon and the space.
  std::size_t colon = rest.find(": ");
  if (colon == std::string::npos) return false;
  scanned.label = rest.substr(0, colon);
  scanned.text = rest.substr(colon + 2);
  return true;
}

// Nothing is returned for a malformed line, and the ScanRecord constructor turns that into a
// RecordMismatch. The searches from position 0 test for a prefix, and each substr() drops exactly
// that prefix, such as the 7 characters of "number ".
std::optional<Scanned> scanned_of(const std::string& line) {
  Scanned scanned;
  if (line.rfind("number ", 0) == 0) {
    if (!split_label(line.substr(7), scanned)) return std::nullopt;
    const char* end = scanned.text.data() + scanned.text.size();
    auto [at, error] = std::from_chars(scanned.text.data(), end, scanned.value);
    // Both tests are needed: the error catches empty text and values too large for an int, while
    // the end check catches leftovers, as in "12x", where the conversion stops after 12 without an
    // error.
    if (error != std::errc() || at != end) return std::nullopt;
    return scanned;
  }
  if (line.rfind("word ", 0) == 0) {
    scanned.kind = Scanned::word;
    if (!split_label(line.substr(5), scanned)) return std::nullopt;
    return scanned;
  }
  // There is no value to split off, so the whole rest is the label, even if it contains ": ".
  if (line.rfind("unread ", 0) == 0) {
    scanned.kind = Scanned::unread;
    scanned.label = line.substr(7);
    return scanned;
  }
  return std::nullopt;
}

const char* kind_name(Scanned::Kind kind) {
  return kind == Scanned::word     ? "a word"
         : kind == Scanned::unread ? "an unread answer"
                                   : "a number";
}

}  // namespace

// A final line feed adds no extra line, because start then equals the size. An empty line in the
// middle is passed to scanned_of and refused.
ScanRecord::ScanRecord(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // A stop message is kept apart from the values, so it takes no position in the sequence that
    // RecordSource hands out. If there are several, the last one stays.
    if (line.rfind("stop ", 0) == 0) {
      stop_ = line.substr(5);
      continue;
    }
    std::optional<Scanned> scanned = scanned_of(line);
    if (!scanned)
      throw RecordMismatch("line " + std::to_string(values_.size() + 1) +
                           " of the record is not a scanned value: " + quoted(line));
    values_.push_back(*scanned);
  }
}

// Running out of values is not an error here: it returns nothing, and read_record passes on the
// lack of answers. A value that is there but does not fit throws.
std::optional<Value> RecordSource::next(const Field& field) {
  if (next_ >= record_.values().size()) return std::nullopt;
  // The index moves on before the message is built, so the first value is called "value 1".
  const Scanned& scanned = record_.values()[next_++];
  const std::string program = description_.program;
  const std::string where =
      "the record does not match " + program + "'s dialogue: value " + std::to_string(next_);
  if (scanned.label != field.label)
    throw RecordMismatch(where + " was read for " + quoted(scanned.label) + ", where " + program +
                         " reads " + quoted(field.label));
  // A word field takes just a word, and an unread answer fits just a forgiving number. A scanned
  // number fits any field that is not a word.
  bool fits = field.kind == ValueKind::word     ? scanned.kind == Scanned::word
              : scanned.kind == Scanned::unread ? field.kind == ValueKind::forgiving_number
                                                : scanned.kind == Scanned::number;
  if (!fits)
    throw RecordMismatch(where + " is " + kind_name(scanned.kind) + ", where " + program +
                         " reads " + field.label);
  if (scanned.kind == Scanned::word) {
    // For a word field, high is the greatest length in characters, not a value.
    if (scanned.text.empty() || scanned.text.size() > static_cast<std::size_t>(field.high))
      throw RecordMismatch(where + " is longer than " + field.label + " holds in " + program);
    return Value{0, scanned.text};
  }
  // The 0 that stands for an unread answer goes through the same limit check as a scanned number.
  int number = scanned.kind == Scanned::unread ? 0 : scanned.value;
  if (!within_limits(field, number))
    throw RecordMismatch(where + " is " + std::to_string(number) + ", which " + program +
                         " refuses for " + field.label);
  return Value{number, std::to_string(number)};
}

void RecordSource::check_all_read() const {
  if (next_ < record_.values().size())
    throw RecordMismatch("the record does not match " + description_.program +
                         "'s dialogue: it holds " + std::to_string(record_.values().size()) +
                         " values, the dialogue reads " + std::to_string(next_));
}

std::optional<Answers> read_record(const Description& description, const ScanRecord& record) {
  RecordSource source(description, record);
  std::optional<Answers> answers = read_dialogue(description, source);
  // Leftover values are an error only for a run that read its whole dialogue; with a stop line, or
  // when the record ended first, the count is not checked.
  if (answers && !record.stop()) source.check_all_read();
  return answers;
}

}  // namespace study

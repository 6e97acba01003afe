// answers.cpp: a student's answer read as leniently as a marker would: spaces,
// commas and bars between pages, any case, a name's number alone.
#include "study/mistakes/answers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace practice {
namespace {

// Reads typed answers and compares them with the values of cells. Each answer kind has a reader
// that brings text to a common form, and same_answer puts both the answer and the expected value
// through it, so differences of spelling vanish before the comparison. request_again uses the same
// readers to tell an answer that cannot be read from one that is merely wrong. The functions keep
// no state between calls; the kind picks the path.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

std::optional<long long> whole_of(const std::string& text) {
  const std::string t = trimmed(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Comparing end with the end of the text refuses leftovers such as "5x". Leading zeros are fine,
  // "007" being 7, but from_chars takes no plus sign, so "+5" is not read.
  if (error != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return value;
}

std::optional<double> decimal_of(const std::string& text) {
  std::string t = trimmed(text);
  // "2,50" is read as 2.50. A comma is never a thousands mark: "1,234" is 1.234, and "1,234.5" is
  // refused because strtod stops at the second point.
  std::replace(t.begin(), t.end(), ',', '.');  // a decimal comma
  if (t.empty() || t.size() > 40) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // strtod also accepts "inf" and "nan" and returns infinity for a number too large; the isfinite
  // test turns these away.
  if (end != t.c_str() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Pages apart by blanks, commas or bars; an empty frame as "-", "." or "_".
std::vector<std::string> page_tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  // The added blank ends the last token, which would otherwise never be pushed. "7|_|3" gives "7",
  // "-", "3".
  for (char ch : text + " ") {
    if (ch == ' ' || ch == ',' || ch == '|' || ch == '\t' || ch == '[' || ch == ']') {
      if (!token.empty()) tokens.push_back(token == "." || token == "_" ? "-" : token);
      token.clear();
    } else {
      token += ch;
    }
  }
  for (auto& t : tokens)
    if (auto number = whole_of(t)) t = std::to_string(*number);
  return tokens;
}

std::string name_of(const std::string& text) {
  std::string t = lower(trimmed(text));
  // The "p" goes only when a whole number follows: "P3" becomes "3", while "p" or "printer" stays
  // whole.
  if (!t.empty() && t[0] == 'p' && whole_of(t.substr(1))) t = t.substr(1);
  return t;
}

std::optional<bool> yes_no_of(const std::string& text) {
  const std::string t = lower(trimmed(text));
  if (t == "yes" || t == "y" || t == "safe") return true;
  if (t == "no" || t == "n" || t == "unsafe") return false;
  return std::nullopt;
}

bool is_frames(const Cell& cell) {
  return cell.column == "frames";
}

}  // namespace

bool same_answer(AnswerKind kind, const std::string& answer, const std::string& value) {
  switch (kind) {
    case AnswerKind::whole: {
      const auto a = whole_of(answer);
      // Testing a first matters, because two empty optionals compare equal and an unreadable
      // answer would match an unreadable value.
      return a && a == whole_of(value);
    }
    case AnswerKind::decimal: {
      const auto a = decimal_of(answer);
      const auto v = decimal_of(value);
      // Half a unit of the second decimal is allowed, and 1e-9 absorbs binary rounding at the
      // edge: for 2.67 both 2.665 and 2.675 pass, 2.68 does not.
      return a && v && std::fabs(*a - *v) <= 0.005 + 1e-9;
    }
    case AnswerKind::pages:
      return page_tokens(answer) == page_tokens(value);
    case AnswerKind::page_set: {
      auto a = page_tokens(answer), v = page_tokens(value);
      // Sorting removes the order but not the repeats, so "1 1 2" still differs from "1 2", and
      // the number of empty frames must agree too.
      std::sort(a.begin(), a.end());
      std::sort(v.begin(), v.end());
      return a == v;
    }
    case AnswerKind::name:
      return !trimmed(answer).empty() && name_of(answer) == name_of(value);
    case AnswerKind::yes_no: {
      const auto a = yes_no_of(answer);
      return a && a == yes_no_of(value);
    }
  }
  return false;
}

std::optional<std::string> request_again(const Cell& cell, const std::string& answer) {
  switch (cell.kind) {
    case AnswerKind::whole:
      if (whole_of(answer)) return std::nullopt;
      return "a whole number, please";
    case AnswerKind::decimal:
      if (decimal_of(answer)) return std::nullopt;
      return "a number, please";
    case AnswerKind::pages:
    case AnswerKind::page_set: {
      const auto tokens = page_tokens(answer);
      // The emptiness test is needed since all_of is true for no tokens, which would let a blank
      // line through as readable.
      const bool readable =
          !tokens.empty() &&
          std::all_of(tokens.begin(), tokens.end(), [&](const std::string& token) {
            return whole_of(token) || (is_frames(cell) && token == "-");
          });
      if (readable) return std::nullopt;
      return is_frames(cell) ? "pages apart by blanks, - for an empty frame, please"
                             : "numbers apart by blanks, please";
    }
    case AnswerKind::name:
      if (!trimmed(answer).empty()) return std::nullopt;
      return "an answer, please";
    case AnswerKind::yes_no:
      if (yes_no_of(answer)) return std::nullopt;
      return "yes or no, please";
  }
  return std::nullopt;
}

std::string answer_form(const Cell& cell) {
  switch (cell.kind) {
    case AnswerKind::decimal:
      return " (two decimals)";
    case AnswerKind::pages:
      return is_frames(cell) ? " (pages in frame order, - for an empty frame)"
                             : " (numbers apart by blanks)";
    case AnswerKind::page_set:
      return is_frames(cell) ? " (pages in any order, - for an empty frame)"
                             : " (numbers in any order)";
    case AnswerKind::yes_no:
      return " (yes or no)";
    case AnswerKind::whole:
    case AnswerKind::name:
      break;
  }
  return "";
}

void add_to_list(std::string& text, const std::string& separator, const std::string& item) {
  // Empty text is what marks the first item, so after an empty first item the second gets no
  // separator either.
  if (!text.empty()) text += separator;
  text += item;
}

std::string decimal_text(double value) {
  char text[64];
  // snprintf cuts a number too long for the buffer to 63 characters instead of writing past it.
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace practice

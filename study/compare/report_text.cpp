// report_text.cpp: wrapping, numbers, CSV.
#include "study/compare/report_text.h"

#include <cstdio>

#include "study/render/csv_field.h"
#include "study/render/text_width.h"

namespace study {

// Small helpers that turn numbers, lists and sentences into the strings the comparisons print;
// each builds its result from its arguments alone.
std::string paragraph(const std::string& text, int width) {
  std::string out;
  for (const std::string& line : wrapped(text, width)) out += line + "\n";
  return out;
}

// Only a count of exactly 1 takes the singular, so 0 gives "0 units".
std::string plural(long long count, const std::string& noun, const std::string& nouns) {
  return std::to_string(count) + " " + (count == 1 ? noun : nouns.empty() ? noun + "s" : nouns);
}

// snprintf cuts the text at 63 characters, which only very large values or many decimals reach.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + csv_field(fields[i]);
  return out + "\n";
}

}  // namespace study

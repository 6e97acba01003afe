/*
 * Fills a printf-like format from an array of tagged values and turns raw text into printable
 * text. format_text walks the format once, copies plain characters and hands each directive to
 * field_of, which draws its value through take. They share one index into the values, so the
 * values must match the directives in order and kind. A mismatch throws and no partial text is
 * returned.
 */
#include "console/format.h"

#include <cstdio>
#include <stdexcept>

namespace {

const FormatArg& take(const FormatArg* args, std::size_t count, std::size_t& next,
                      FormatArg::Kind kind, char directive) {
  // The count is tested first, so args is never read past its end.
  if (next >= count || args[next].kind != kind)
    throw std::invalid_argument(std::string("format: no fitting value for %") + directive);
  return args[next++];
}

}  // namespace

namespace {

// The text of one directive, "%" already read and its width after it.
std::string field_of(char directive, const char* format, const FormatArg* args, std::size_t count,
                     std::size_t& next) {
  switch (directive) {
    case '%':
      return "%";
    case 'd':
      return std::to_string(take(args, count, next, FormatArg::integer, 'd').number);
    case 'c':
      return std::string(
          1, static_cast<char>(take(args, count, next, FormatArg::integer, 'c').number));
    case 's':
      return take(args, count, next, FormatArg::text, 's').chars;
    case 'f': {
      // The largest double has 309 digits before the point; a sign, the point and six decimals
      // make 317 characters.
      char digits[400];
      std::snprintf(digits, sizeof digits, "%f",
                    take(args, count, next, FormatArg::real, 'f').real_number);
      return digits;
    }
    default:
      throw std::invalid_argument(std::string("format: unknown directive in \"") + format + "\"");
  }
}

}  // namespace

std::string format_text(const char* format, const FormatArg* args, std::size_t count) {
  std::string out;
  std::size_t next = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    ++p;
    std::size_t width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<std::size_t>(*p++ - '0');
    std::string field = field_of(*p, format, args, count, next);
    // Padding goes on the left: %5d with 42 gives three spaces, then 42. A longer field is never
    // cut.
    if (field.size() < width) out.append(width - field.size(), ' ');
    out += field;
  }
  if (next != count) throw std::invalid_argument("format: more values than directives");
  return out;
}

std::string quote_answer(const std::string& text) {
  constexpr std::size_t most = 40;
  std::string quoted;
  // The limit counts input bytes, not the longer escapes.
  for (std::size_t i = 0; i < text.size() && i < most; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= ' ' && c <= '~') {
      quoted += static_cast<char>(c);
      continue;
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    quoted += escape;
  }
  if (text.size() > most) quoted += "...";
  return quoted;
}

// format.h: the programs' printf directives, as a pure function of values.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

// One value for a directive: an integer, a real number or a text.
struct FormatArg {
  enum Kind { integer, real, text } kind;
  long long number = 0;
  double real_number = 0;
  const char* chars = nullptr;

  FormatArg(std::integral auto value) : kind(integer), number(value) {}
  FormatArg(std::floating_point auto value) : kind(real), real_number(value) {}
  FormatArg(const char* value) : kind(text), chars(value) {}
  FormatArg(const std::string& value) : kind(text), chars(value.c_str()) {}
};

// Fills "format" with "args" in order. Directives: %d (integer), %s (text),
// %f (six digits after the point, rounded), %c (integer as a character) and %%;
// each may carry a width. A directive without a fitting value is a
// programming error and throws std::invalid_argument.
std::string format_text(const char* format, const FormatArg* args, std::size_t count);

// Called only where a literal format does not fit its values: the build
// fails at the call, naming this.
void format_directive_without_a_fitting_value();

// A format for the given values' types. A literal is checked while the
// program is compiled, so a wrong directive or count fails the build; a
// format held in a variable is checked as it is filled.
template <typename... Values>
class Format {
 public:
  template <std::size_t size>
  consteval Format(const char (&literal)[size]) : text_(literal) {
    check(literal);
  }
  template <typename Pointer>
  requires std::same_as<Pointer, const char*> Format(Pointer text) : text_(text) {}

  const char* text() const { return text_; }

 private:
  template <typename Value>
  static consteval FormatArg::Kind kind() {
    using Plain = std::remove_cvref_t<Value>;
    if constexpr (std::integral<Plain>) return FormatArg::integer;
    if constexpr (std::floating_point<Plain>) return FormatArg::real;
    return FormatArg::text;
  }

  static consteval void check(const char* text) {
    constexpr FormatArg::Kind kinds[] = {kind<Values>()..., FormatArg::text};
    std::size_t next = 0;
    for (const char* p = text; *p != '\0'; ++p) {
      if (*p != '%') continue;
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
      if (*p == '%') continue;
      const bool integer = *p == 'd' || *p == 'c';
      const FormatArg::Kind wanted = integer     ? FormatArg::integer
                                     : *p == 'f' ? FormatArg::real
                                                 : FormatArg::text;
      if ((!integer && *p != 'f' && *p != 's') || next >= sizeof...(Values) ||
          kinds[next] != wanted)
        format_directive_without_a_fitting_value();
      ++next;
    }
    if (next != sizeof...(Values)) format_directive_without_a_fitting_value();
  }

  const char* text_;
};

// An answer or a file name as a message quotes it: at most 40 characters,
// then "...", with every control byte and byte above 126 written as \xNN,
// so what a user typed can never drive the terminal.
std::string quote_answer(const std::string& text);

// terminal_text.cpp: escaping what a terminal would act on instead of show.
#include "grading/grade/terminal_text.h"

#include "grading/grade/compare.h"

namespace {

// The length of the UTF-8 character at text[at] that a terminal shows as a
// character, or 0: an overlong form, a surrogate, a value above U+10FFFF, a
// sequence cut short or a C1 control is not one.
std::size_t shown_character(std::string_view text, std::size_t at) {
  const unsigned char lead = text[at];
  // The second byte's range is where the lead's constraints lie.
  unsigned char low = 0x80, high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || at + length > text.size()) return 0;
  const unsigned char second = text[at + 1];
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; k++)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
  // U+FFFE and U+FFFF are no characters at all (nor allowed in XML).
  if (lead == 0xEF && second == 0xBF && static_cast<unsigned char>(text[at + 2]) >= 0xBE) return 0;
  return length;
}

// The text with what a terminal would act on escaped; line feeds kept when
// "keep_line_feeds".
std::string escaped(std::string_view text, bool keep_line_feeds) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char ch = text[i];
    std::size_t length = 1;
    if (ch >= 0x80)
      length = shown_character(text, i);
    else if ((ch < 0x20 && !(ch == '\n' && keep_line_feeds)) || ch == 0x7F)
      length = 0;
    if (length == 0) {
      shown += visible(text.substr(i, 1));
      i++;
    } else {
      shown += text.substr(i, length);
      i += length;
    }
  }
  return shown;
}

}  // namespace

std::string terminal_text(std::string_view text) {
  return escaped(text, true);
}

std::string terminal_line(std::string_view text) {
  const bool ended = text.ends_with('\n');
  if (ended) text.remove_suffix(1);
  return escaped(text, false) + (ended ? "\n" : "");
}

// xml_text.cpp: the XML text escaper.
#include "study/render/xml_text.h"

#include <cstddef>

namespace study {

// The length of the valid UTF-8 sequence at text[i], or 0.
static std::size_t utf8_length(const std::string& text, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  // Bytes 0x80 to 0xC1 and 0xF5 upward cannot start a UTF-8 sequence, so they get 0.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  // Must come before the loop, which would otherwise read past a sequence cut off by the end of
  // the text.
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; k++)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

std::string xml_escaped(const std::string& text) {
  std::string escaped;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = utf8_length(text, i);
    // A longer character is copied whole, as none of its bytes needs an entity. A bad byte becomes
    // "?" and is stepped over alone, so reading resumes at the next one: 0xC3 followed by "A"
    // gives "?A".
    if (length != 1) {
      escaped += length == 0 ? "?" : text.substr(i, length);
      i += length == 0 ? 1 : length;
      continue;
    }
    char c = text[i++];
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += byte < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : c;
    }
  }
  return escaped;
}

}  // namespace study

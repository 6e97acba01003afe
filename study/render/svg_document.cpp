// svg_document.cpp: the SVG writer.
#include "svg_document.h"

#include <cstdio>

namespace study {

// The length of the valid UTF-8 sequence at text[i], or 0.
static std::size_t utf8_length(const std::string& text, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; k++)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

std::string xml_escaped(const std::string& text) {
  std::string escaped;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = utf8_length(text, i);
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

static std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

SvgDocument::SvgDocument(int width, int height, const std::string& title)
    : width_(width), height_(height), title_(title) {}

void SvgDocument::rect(double x, double y, double width, double height, const std::string& fill,
                       const std::string& stroke) {
  body_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) +
           "\" height=\"" + number(height) + "\" fill=\"" + fill + "\" stroke=\"" + stroke +
           "\"/>\n";
}

void SvgDocument::line(double x1, double y1, double x2, double y2, const std::string& stroke) {
  body_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\" stroke=\"" + stroke + "\"/>\n";
}

void SvgDocument::text(double x, double y, const std::string& content, const std::string& anchor,
                       const std::string& fill, bool bold) {
  body_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor +
           "\" fill=\"" + fill + "\"" + (bold ? " font-weight=\"bold\"" : "") + ">" +
           xml_escaped(content) + "</text>\n";
}

std::string SvgDocument::finished() const {
  std::string w = std::to_string(width_), h = std::to_string(height_);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" role=\"img\" font-family=\"monospace\" font-size=\"14\">\n<title>" +
         xml_escaped(title_) + "</title>\n<rect width=\"" + w + "\" height=\"" + h +
         "\" fill=\"#FFFFFF\"/>\n" + body_ + "</svg>\n";
}

}  // namespace study

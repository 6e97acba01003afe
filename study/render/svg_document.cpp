// svg_document.cpp: the SVG writer.
#include "study/render/svg_document.h"

#include <cstdio>

#include "study/render/xml_text.h"

namespace study {

// Collects drawing calls as SVG text and wraps them in a complete document on request. Each call
// appends one element to the shared body, so later shapes cover earlier ones and callers draw
// backgrounds first. Coordinates are rounded to one decimal, 42.857 becoming 42.9.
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

// Content is escaped here, so callers pass raw text. The anchor and fill go into the attributes
// unchanged and must be valid there already.
void SvgDocument::text(double x, double y, const std::string& content, const std::string& anchor,
                       const std::string& fill, bool bold) {
  body_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor +
           "\" fill=\"" + fill + "\"" + (bold ? " font-weight=\"bold\"" : "") + ">" +
           xml_escaped(content) + "</text>\n";
}

// The white rectangle precedes the body, since after it it would hide the drawing. Nothing is
// modified, so more shapes can be added and the document produced again.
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

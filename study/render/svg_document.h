// svg_document.h: the few SVG elements the charts need, written as XML text.
// Every text stays text (<text> elements, selectable and read by screen
// readers); the picture carries a <title> naming what it shows.
#pragma once

#include <string>

namespace study {

class SvgDocument {
 public:
  SvgDocument(int width, int height, const std::string& title);

  void rect(double x, double y, double width, double height, const std::string& fill,
            const std::string& stroke = "none");
  void line(double x1, double y1, double x2, double y2, const std::string& stroke);
  // Text with its baseline at y; anchor is "start", "middle" or "end".
  void text(double x, double y, const std::string& content, const std::string& anchor = "start",
            const std::string& fill = "#000000", bool bold = false);

  std::string finished() const;  // the whole document, closed

 private:
  std::string body_;
  int width_;
  int height_;
  std::string title_;
};

}  // namespace study

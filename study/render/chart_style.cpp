// chart_style.cpp: the terminal's style and the palettes of the charts.
#include "study/render/chart_style.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace study {

static bool names_utf8(std::string locale) {
  std::transform(locale.begin(), locale.end(), locale.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

ChartStyle chart_style_for(bool is_terminal, bool no_colour_set, bool ascii_asked,
                           const std::string& locale) {
  ChartStyle style;
  style.colour = is_terminal && !no_colour_set;
  style.unicode = !ascii_asked && names_utf8(locale);
  return style;
}

// Six foreground colours that differ on dark and light backgrounds alike.
static constexpr std::array<const char*, 6> ansi_palette = {"33", "36", "35", "32", "34", "31"};

std::string ansi_colour(int n) {
  return "\x1b[" + std::string(ansi_palette[static_cast<std::size_t>(n) % ansi_palette.size()]) +
         "m";
}

// A palette of seven colours that readers with the common kinds of colour
// blindness can tell apart; black is left out, as the text is drawn in it.
static constexpr std::array<const char*, 7> svg_palette = {
    "#E69F00", "#56B4E9", "#009E73", "#F0E442", "#0072B2", "#D55E00", "#CC79A7"};

std::string svg_colour(int n) {
  return svg_palette[static_cast<std::size_t>(n) % svg_palette.size()];
}

std::string svg_text_colour(int n) {
  std::size_t i = static_cast<std::size_t>(n) % svg_palette.size();
  return i == 4 || i == 5 ? "#FFFFFF" : "#000000";  // the two dark colours
}

}  // namespace study

// chart_style.h: how a terminal chart is drawn. The renderers take the style
// as a value and never look at the environment; chart_style_for() decides it
// from what the caller found out about the terminal.
#pragma once

#include <string>

namespace study {

struct ChartStyle {
  bool unicode = true;  // block characters; ASCII otherwise
  bool colour = true;   // a colour per process (ANSI sequences)
  int width = 80;       // columns a line may take
};

// The style for a terminal: colour only on a terminal and without NO_COLOR
// (any value, even empty); block characters only in a UTF-8 locale and
// without --ascii. "locale" is the value of LC_ALL, LC_CTYPE or LANG, the
// first one set.
ChartStyle chart_style_for(bool is_terminal, bool no_colour_set, bool ascii_asked,
                           const std::string& locale);

// The colour of the n-th process (from 0) in a chart: an ANSI foreground
// sequence for the terminal, and a colour-blind-safe RGB colour for SVG.
std::string ansi_colour(int n);
std::string svg_colour(int n);
// Black or white, whichever reads better on svg_colour(n).
std::string svg_text_colour(int n);

}  // namespace study

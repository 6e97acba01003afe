// figures.h: finding a program's figures in what it printed. The text may be
// anything (a student's program prints it): plain scans, each byte looked at
// a bounded number of times, no regular expression that could backtrack or
// recurse over a long line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "study/programs/description.h"

namespace study {

// Every figure of that description found in the text, in the order printed.
std::vector<std::string> find_figure(const Figure& figure, std::string_view text);

// Each of the description's figures by name.
std::map<std::string, std::vector<std::string>> find_figures(const Description& description,
                                                             std::string_view text);

}  // namespace study

// compare_charts.h: the charts of the policy comparisons that the
// explanations do not draw: the faults-against-frames curve, the disk seek
// chart (terminal and SVG), and several SVG pictures stacked into one.
//
//   faults
//       12 |F  F
//          |      F
//        9 |   L     F
//          +--+--+--+--
//            1  2  3  4  frames
#pragma once

#include <string>
#include <vector>

#include "study/render/chart_style.h"

namespace study {

// One policy's line of a curve: its name, the letter that marks it in the
// terminal, and one value per point.
struct CurveLine {
  std::string name;
  char mark;
  std::vector<long long> values;
};

// Values against the points (frame counts) on the x axis.
std::string curve_chart(const std::vector<long long>& points, const std::vector<CurveLine>& lines,
                        const std::string& x_label, const ChartStyle& style);
std::string curve_svg(const std::vector<long long>& points, const std::vector<CurveLine>& lines,
                      const std::string& x_label, const std::string& title);

// The head's path across cylinders 0 to cylinders - 1, one row per stop.
std::string seek_chart(const std::vector<long long>& path, long long cylinders,
                       const ChartStyle& style);
std::string seek_svg(const std::vector<long long>& path, long long cylinders,
                     const std::string& title);

// SVG documents one under another in one picture with its own title.
std::string stacked_svg(const std::vector<std::string>& pictures, const std::string& title);

}  // namespace study

// report_text.h: small pieces of the comparisons' text, CSV and figures.
#pragma once

#include <string>
#include <vector>

namespace study {

// A paragraph wrapped into lines of at most `width` columns, each ending in "\n".
std::string paragraph(const std::string& text, int width);
// A number with `decimals` digits after the point.
std::string fixed(double value, int decimals);
// A count and its noun, "1 unit" or "3 units" (or the plural given).
std::string plural(long long count, const std::string& noun, const std::string& nouns = "");
// Items joined by `separator`.
std::string joined(const std::vector<std::string>& items, const std::string& separator);
// One CSV line: fields quoted when they hold a comma, a quote or a line end.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace study

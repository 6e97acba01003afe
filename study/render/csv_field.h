// csv_field.h: one field of a CSV line, for compare's tables and the
// grader's gradebook alike.
#pragma once

#include <string>

namespace study {

// The field as a spreadsheet reads it back: in double quotes when it holds a
// comma, a quote or a line end; with a leading ' when it would be taken for
// a formula (a name "=1+1", "@SUM", "-2+3", or one starting with a tab or a
// carriage return). A plain number, negative too, stays a number.
std::string csv_field(const std::string& text);

}  // namespace study

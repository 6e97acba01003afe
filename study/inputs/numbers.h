// numbers.h: the whole numbers of the study layer's inputs, each checked
// against its range, with the line and field named when it is not one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "study/inputs/input_error.h"
#include "study/inputs/line_reader.h"

namespace study {

// A whole number from low to high written in decimal.
long long whole_number(std::string_view text, long long low, long long high,
                       const FieldPlace& place);

// Every number of a file of them (any number a line, # comments), each from
// 0 to high.
std::vector<long long> numbers_in(LineReader& lines, std::string_view name, long long high);

// The numbers given as arguments, each argument one number or several
// separated by commas; an error names the argument ("argument 2, field 1").
std::vector<long long> numbers_of_arguments(const std::vector<std::string>& arguments,
                                            std::string_view name, long long high);

}  // namespace study

// sheet_html.h: a printable worksheet of problems with blank tables, and its
// answer key with the charts and steps of the explanations. Each is one HTML
// file with nothing to fetch, so it prints and opens offline.
#pragma once

#include <string>
#include <vector>

#include "practice/problem.h"

namespace practice {

// `heading` names the set: topic, seed and student.
std::string worksheet_html(const std::vector<Problem>& problems, const std::string& heading);
std::string key_html(const std::vector<Problem>& problems, const std::string& heading);

}  // namespace practice

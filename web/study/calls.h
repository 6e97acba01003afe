// calls.h: what the page can ask of the study layer. A call takes the
// request's JSON object and gives the answer's; bad input is thrown as any
// std::exception and reaches the page as {"error": its message}.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

using StudyCall = nlohmann::json (*)(const nlohmann::json& request);
using StudyCalls = std::map<std::string, StudyCall>;

// Each part adds its calls (explain_calls.cpp, compare_calls.cpp, practice_calls.cpp).
void add_explain_calls(StudyCalls& calls);
void add_compare_calls(StudyCalls& calls);
void add_practice_calls(StudyCalls& calls);

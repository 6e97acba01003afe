// calls.h: what the page can ask of a study module. A call takes the
// request's JSON object and gives the answer's; bad input is thrown as any
// std::exception and reaches the page as {"error": its message}.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

using StudyCall = nlohmann::json (*)(const nlohmann::json& request);
using StudyCalls = std::map<std::string, StudyCall>;

// The calls of the module's part: explain_calls.cpp, compare_calls.cpp or
// practice_calls.cpp, one in each module.
void add_calls(StudyCalls& calls);

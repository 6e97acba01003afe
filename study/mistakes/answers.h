// answers.h: reading a student's answer and comparing it with a cell's value,
// and writing the values the keys show.
#pragma once

#include <optional>
#include <string>

#include "study/mistakes/problem.h"

namespace practice {

// Whether `answer` means the same as `value` for a cell of this kind: numbers
// by value (decimals to two places), pages token by token, names and yes/no
// whatever their case.
bool same_answer(AnswerKind kind, const std::string& answer, const std::string& value);

// What to ask for again when an answer cannot be read as a cell of this
// kind at all ("abc" for a number, an empty line): "a number, please". None
// when it can be read, right or wrong.
std::optional<std::string> request_again(const Cell& cell, const std::string& answer);

// How the answer is written, said with the question: " (two decimals)".
std::string answer_form(const Cell& cell);

// Adds `item` to a list in `text`, after `separator` unless it is the first.
void add_to_list(std::string& text, const std::string& separator, const std::string& item);

// A decimal as the key shows it: two places.
std::string decimal_text(double value);

}  // namespace practice

// diagnosis.h: what the grader says of a failed case of one of the programs
// when the student's printed figures are those of a usual wrong rule.
#pragma once

#include <string>
#include <vector>

namespace practice {

// Every wrong rule whose figures `printed` shows for the case the answers
// make ("the textbook round robin where turnque's turn rules are asked"),
// in the catalogue's order; none when the right rule's figures show, for a
// program without a catalogue, or answers it cannot read. The grader names
// a rule only when it shows on more of a student's failed cases than any
// other, and on two at least.
std::vector<std::string> rules_shown(const std::string& program, const std::string& answers,
                                     const std::string& printed);

}  // namespace practice

// diagnosis.h: what the grader says of a failed case of one of the programs
// when the student's printed figures are those of a usual wrong rule.
#pragma once

#include <optional>
#include <string>

namespace practice {

// The wrong rule whose figures `printed` shows for the case the answers
// make, when exactly one rule's do and the right rule's do not: "the
// textbook round robin where turnque's turn rules are asked". Nothing for a
// program without a catalogue, answers it cannot read, or no such rule.
std::optional<std::string> looks_like(const std::string& program, const std::string& answers,
                                      const std::string& printed);

}  // namespace practice

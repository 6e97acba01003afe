// page_api.cpp: each call makes its problem again from the seed, so the page
// keeps no state but the answers typed.
#include "practice/page_api.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "practice/marking.h"
#include "practice/topics.h"
#include "study/mistakes/answers.h"

namespace practice {
namespace {

using nlohmann::json;

std::string error_json(const std::string& message) {
  return json{{"error", message}}.dump();
}

std::optional<Problem> problem_of(const std::string& topic, const std::string& seed,
                                  const std::string& student, int index) {
  // The index is checked here for all three calls, so 0 and 100 both end as nullopt, which each
  // caller turns into an error text.
  const Topic* found = topic_named(topic);
  if (found == nullptr || index < 1 || index > 99) return std::nullopt;
  Random random(problem_seed(seed, student, topic, index));
  return found->make(topic, random);
}

}  // namespace

std::string problem_json(const std::string& topic, const std::string& seed,
                         const std::string& student, int index) {
  const auto problem = problem_of(topic, seed, student, index);
  if (!problem)
    return error_json("no topic named " + topic + " (or no problem " + std::to_string(index) + ")");
  json cells = json::array();
  for (const Cell& cell : problem->cells)
    cells.push_back({{"row", cell.row}, {"column", cell.column}, {"question", question_of(cell)}});
  return json{{"topic", topic}, {"index", index}, {"given", problem->given}, {"cells", cells}}
      .dump();
}

std::string check_json(const std::string& topic, const std::string& seed,
                       const std::string& student, int index, const std::string& answers) {
  auto problem = problem_of(topic, seed, student, index);
  if (!problem)
    return error_json("no topic named " + topic + " (or no problem " + std::to_string(index) + ")");
  // With exceptions turned off, unreadable text gives a discarded value, which is not an array and
  // so falls into the error below.
  const json given = json::parse(answers, nullptr, false);
  // A shorter array is accepted, and verdicts then has as many entries as the array, not as the
  // problem has cells.
  if (!given.is_array() || given.size() > problem->cells.size())
    return error_json("the answers are not an array of at most one entry per cell");
  // Copied out first, because the next line moves the problem into the marking.
  const auto explanation = problem->explanation;
  Marking marking({std::move(*problem)});
  json verdicts = json::array();
  size_t answered = 0;
  // Answers are replayed in cell order into a new Marking, so a verdict takes account of the
  // entries before it but not of those after it.
  for (size_t cell = 0; cell < given.size(); cell++) {
    // Null, a number or anything else that is not a string keeps its place in verdicts as null, so
    // positions still match the cells.
    if (!given[cell].is_string()) {
      verdicts.push_back(nullptr);
      continue;
    }
    const std::string& text = given[cell].get_ref<const std::string&>();
    // An answer that cannot be read is asked for again, not marked.
    if (const auto again = request_again(marking.problems()[0].cells[cell], text)) {
      // The text is not recorded, so this cell adds nothing to the right answers, to the mistake
      // or to answered.
      verdicts.push_back(*again);
      continue;
    }
    verdicts.push_back(marking.answer(0, cell, text));
    answered++;
  }
  // Asked again after the loop, since the name found may differ from the one in an earlier verdict
  // once all the answers are in.
  const auto mistake = marking.mistake();
  // With 6 cells, 5 marked answers and one request to answer again leave answered at 5, and the
  // explanation stays null.
  const bool done = answered == marking.problems()[0].cells.size();
  return json{{"verdicts", verdicts},
              {"right", marking.right_answers()},
              {"cells", marking.cells()},
              {"mistake", mistake ? json(*mistake) : json(nullptr)},
              {"explanation", done ? json(explanation) : json(nullptr)}}
      .dump();
}

std::string key_json(const std::string& topic, const std::string& seed, const std::string& student,
                     int index) {
  const auto problem = problem_of(topic, seed, student, index);
  if (!problem)
    return error_json("no topic named " + topic + " (or no problem " + std::to_string(index) + ")");
  json values = json::array();
  // Values go out in cell order, so entry n belongs to entry n of the cells that problem_json
  // lists for the same arguments.
  for (const Cell& cell : problem->cells) values.push_back(cell.value);
  return json{{"values", values}, {"explanation", problem->explanation}}.dump();
}

}  // namespace practice

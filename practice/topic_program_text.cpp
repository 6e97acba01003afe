// topic_program_text.cpp: texttaly's counts by its own rule: a word at
// every space and every line feed, a line at every line feed, a char at
// every letter. A problem is a short text; the student gives the three
// counts.
#include <algorithm>
#include <cctype>

#include "practice/topics.h"
#include "study/engines/fileutil/text_files.h"

namespace practice {
namespace {

// The last two groups of entries are chosen for the counting: "3" has no letter, and "x-ray" and
// "end." hold a character that is not one, so the letter count falls below the count of visible
// characters.
const std::vector<std::string> words = {"the", "cat", "sat", "on", "a",     "mat", "dog",
                                        "ran", "far", "and", "3",  "x-ray", "end."};

std::string draw_text(Random& random) {
  std::string text;
  const int lines = random.between(2, 4);
  for (int line = 0; line < lines; line++) {
    const int count = random.between(2, 5);
    for (int w = 0; w < count; w++) {
      // A double blank adds two words under the texttaly rule but one under the usual reading,
      // which is what separates the first wrong rule from the right answer.
      if (w > 0) text += random.chance(20) ? "  " : " ";
      text += random.pick(words);
    }
    // A blank before a line end shows; one at the very end would not.
    const bool ends_line = line + 1 < lines || random.chance(70);
    if (ends_line && random.chance(15)) text += ' ';
    if (ends_line) text += '\n';
  }
  return text;
}

struct Counts {
  long long words = 0, lines = 0, chars = 0;
};

// The order words, lines, chars has to match the columns in make, because cells and wrong answers
// are paired by position.
std::vector<std::string> values_of(const Counts& counts) {
  return {std::to_string(counts.words), std::to_string(counts.lines), std::to_string(counts.chars)};
}

// Each rule starts from a copy of the right counts and changes one field. For "the  cat\n" the
// right answer is 3 words, 1 line, 6 chars; runs give 2 words, and every character gives 8 chars.
// A rule may also agree with the right answer, as the last one does here.
std::vector<WrongRule> wrong_rules(const std::string& text, const Counts& right) {
  Counts runs = right;
  runs.words = 0;
  // A run starts at a character that is not blank and has a blank, or nothing, before it. The cast
  // matters because isspace is undefined for negative values.
  for (size_t i = 0; i < text.size(); i++)
    runs.words += !std::isspace(static_cast<unsigned char>(text[i])) &&
                  (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])));
  Counts every = right;
  every.chars = static_cast<long long>(
      std::count_if(text.begin(), text.end(), [](char c) { return c != '\n'; }));
  Counts last_line = right;
  // The comparison adds 0 or 1; testing for empty first keeps back() from being called on an empty
  // string.
  last_line.lines += !text.empty() && text.back() != '\n';
  return {{"words counted as runs of letters between blanks", values_of(runs)},
          {"every character counted as a char, not the letters only", values_of(every)},
          {"a last line without a line end counted as a line", values_of(last_line)}};
}

Problem make(const std::string& name, Random& random) {
  const std::string text = draw_text(random);
  const auto stream = study::read_text_stream(text);
  const auto tally = study::tally(stream);
  // Braces reject narrowing conversions, so each count is cast.
  const Counts right{static_cast<long long>(tally.words), static_cast<long long>(tally.lines),
                     static_cast<long long>(tally.chars)};
  const auto values = values_of(right);
  Problem problem;
  problem.topic = name;
  problem.given = {
      "Rule (texttaly): a word at every space and every line feed, a line at every "
      "line feed, a char at every letter A-Z or a-z.",
      "The text, <LF> marking each line feed:"};
  for (const auto& line : study::shown_lines(text, 10, 70)) problem.given.push_back("  " + line);
  const std::string spaces = std::to_string(stream.spaces),
                    feeds = std::to_string(stream.line_feeds);
  // The word step sets the stream's spaces and line feeds beside the tally's word count, so it
  // adds up only while both follow the same rule.
  const std::string steps[] = {
      spaces + " spaces + " + feeds + " line feeds = " + values[0] + " words",
      feeds + " line feeds = " + values[1] + " lines",
      values[2] + " letters = " + values[2] + " chars"};
  const char* columns[] = {"words", "lines", "chars"};
  for (int c = 0; c < 3; c++) {
    problem.cells.push_back({"the text", columns[c], AnswerKind::whole, values[c], steps[c]});
    problem.explanation.push_back(steps[c]);
  }
  problem.wrong_rules = wrong_rules(text, right);
  return problem;
}

}  // namespace

void add_program_text_topics(std::vector<Topic>& list) {
  list.push_back({"texttaly", "texttaly's words, lines and letters of a text", make});
}

}  // namespace practice

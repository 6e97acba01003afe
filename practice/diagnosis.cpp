// diagnosis.cpp: the case's problem made again from its answers, the
// figures read back from what the student's program printed, one per cell
// where the program prints it, and compared with every wrong rule's.
#include "practice/diagnosis.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "practice/answers.h"
#include "practice/program_topics.h"

namespace practice {
namespace {

// The answers as the programs read them: numbers and names apart by blanks.
class Tokens {
 public:
  // Splitting on any whitespace makes line breaks count as blanks, so answers typed on one line or
  // on many give the same words.
  explicit Tokens(const std::string& text) {
    std::istringstream in(text);
    for (std::string word; in >> word;) words_.push_back(word);
  }
  // Takes the next word as a whole number from low to high, both included. The word is used up
  // even when it is refused, so callers give up at the first empty result instead of trying it
  // again as something else.
  std::optional<int> number(int low, int high) {
    if (next_ >= words_.size()) return std::nullopt;
    const std::string& word = words_[next_++];
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be the number: "12" passes, while "12a" stops short of the end, "abc"
    // gives no digits and a value too large for int sets the error. Each is refused like a value
    // out of range.
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
      return std::nullopt;
    return value;
  }
  std::optional<std::string> name() {
    if (next_ >= words_.size()) return std::nullopt;
    return words_[next_++];
  }

 private:
  std::vector<std::string> words_;
  // Index of the next unread word. It only moves forward, so the order of the calls has to match
  // the order in which the program asks for its answers.
  size_t next_ = 0;
};

// Reads a count and then that many jobs, each as name, arrival, burst, with the parts the program
// does not ask for left out. One bad or absent word drops the whole list, so no caller gets a
// partial table.
std::optional<std::vector<study::TypedJob>> jobs_of(Tokens& tokens, int capacity, bool named,
                                                    bool arrivals) {
  const auto count = tokens.number(1, capacity);
  if (!count) return std::nullopt;
  std::vector<study::TypedJob> jobs;
  for (int i = 0; i < *count; i++) {
    study::TypedJob job;
    // A part that is not asked for takes no word: the name becomes J1, J2 and so on, and the
    // arrival 0. Reading a word here regardless would shift every later answer by one.
    const auto name =
        named ? tokens.name() : std::optional(std::string("J").append(std::to_string(i + 1)));
    const auto arrival = arrivals ? tokens.number(0, 1000) : std::optional(0);
    const auto burst = tokens.number(0, 1000);
    if (!name || !arrival || !burst) return std::nullopt;
    jobs.push_back({*name, *arrival, *burst});
  }
  return jobs;
}

// Reads exactly count numbers from 0 to 9999, or gives nothing if one is bad or absent. It also
// serves for the matrix rows of safechk, so changing this range changes both uses.
std::optional<std::vector<int>> pages_of(Tokens& tokens, int count) {
  std::vector<int> pages;
  for (int i = 0; i < count; i++) {
    const auto page = tokens.number(0, 9999);
    if (!page) return std::nullopt;
    pages.push_back(*page);
  }
  return pages;
}

std::optional<Problem> scheduler_problem(const std::string& program, Tokens& tokens) {
  if (program == "burstord") {
    // This program is read as bursts alone, so the made-up names and zero arrivals are dropped
    // below.
    const auto jobs = jobs_of(tokens, 9, false, false);
    if (!jobs) return std::nullopt;
    std::vector<int> bursts;
    for (const auto& job : *jobs) bursts.push_back(job.burst);
    return burstord_problem(bursts);
  }
  // inorder's table holds 10 processes, slicer's 9, turnque's 5.
  const int capacity = program == "inorder" ? 10 : program == "turnque" ? 5 : 9;
  const auto jobs = jobs_of(tokens, capacity, true, program == "turnque");
  if (!jobs) return std::nullopt;
  if (program == "inorder") return inorder_problem(*jobs);
  if (program == "slicer") return slicer_problem(*jobs);
  // The quantum comes after all the jobs; reading it earlier would take the first job's name for
  // it.
  const auto quantum = tokens.number(1, 1000);
  if (!quantum) return std::nullopt;
  return turnque_problem(*jobs, *quantum);
}

// Each branch follows the order of its program's own questions and the limits of its arrays, for
// instance 25 references and three fixed frames for agedpg and stalepg.
std::optional<Problem> paging_problem(const std::string& program, Tokens& tokens) {
  if (program == "agedpg" || program == "stalepg") {
    const auto count = tokens.number(1, 25);
    const auto pages = count ? pages_of(tokens, *count) : std::nullopt;
    if (!pages) return std::nullopt;
    return paging_program_problem(program, *pages, 3);
  }
  if (program == "farsight") {
    const auto count = tokens.number(1, 5);
    // Here the frame count is asked before the pages, unlike in the last branch, where it follows
    // them. For "3 2 7 8 7" this gives 3 references, 2 frames and the pages 7, 8, 7.
    const auto frames = tokens.number(1, 5);
    const auto pages = count && frames ? pages_of(tokens, *count) : std::nullopt;
    if (!pages) return std::nullopt;
    return paging_program_problem(program, *pages, *frames);
  }
  const auto count = tokens.number(1, 29);
  const auto pages = count ? pages_of(tokens, *count) : std::nullopt;
  const auto frames = tokens.number(1, 9);
  if (!pages || !frames) return std::nullopt;
  return paging_program_problem(program, *pages, *frames);
}

// Word order: n and m, then m pairs of existing and free, then the whole allocation matrix, then
// the whole request matrix, each with n rows of m numbers.
std::optional<Problem> safechk_of(Tokens& tokens) {
  const auto n = tokens.number(1, 15);
  const auto m = tokens.number(1, 15);
  if (!n || !m) return std::nullopt;
  study::SafetyState state;
  for (int r = 0; r < *m; r++) {
    const auto existing = tokens.number(-32768, 32767);
    const auto free = tokens.number(-32768, 32767);
    if (!existing || !free) return std::nullopt;
    state.existing.push_back(*existing);
    state.free.push_back(*free);
  }
  // The allocation must be listed first, because both matrices come from the same stream of words
  // and nothing in the words tells them apart.
  for (auto* matrix : {&state.allocation, &state.request})
    for (int p = 0; p < *n; p++) {
      const auto row = pages_of(tokens, *m);
      if (!row) return std::nullopt;
      matrix->push_back(*row);
    }
  return safechk_problem(state);
}

// An unknown program and answers that do not parse both give an empty result. Words left over
// after the last answer are ignored.
std::optional<Problem> problem_of(const std::string& program, const std::string& answers) {
  Tokens tokens(answers);
  if (program == "inorder" || program == "burstord" || program == "slicer" || program == "turnque")
    return scheduler_problem(program, tokens);
  if (program == "agedpg" || program == "stalepg" || program == "farsight" || program == "rarepg" ||
      program == "rarepg2")
    return paging_problem(program, tokens);
  if (program == "safechk") return safechk_of(tokens);
  return std::nullopt;
}

// The figures are read from what a student's program printed, which may be
// anything: plain scans, each byte looked at a bounded number of times, no
// regular expression that could backtrack or recurse over a long line.

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The length of the number at "at", or 0: digits, or with "decimals" a
// signed decimal ("-2", "4.333333").
std::size_t number_length(std::string_view text, std::size_t at, bool decimals) {
  std::size_t end = at;
  if (end < text.size() && text[end] == '-' && decimals) end++;
  const std::size_t digits = end;
  while (end < text.size() && is_digit(text[end])) end++;
  // No digit was found, so a lone "-" is no number, and neither is "-2" when decimals are off.
  if (end == digits) return 0;
  // The point belongs to the number only when a digit follows it. In "4.5" all three characters
  // count; in "4." at the end of a sentence only the 4 does.
  if (decimals && end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1])) {
    end++;
    while (end < text.size() && is_digit(text[end])) end++;
  }
  return end - at;
}

// Every number printed right after one of "labels", left to right, none
// overlapping; the first label that fits wins at a place.
std::vector<std::string> figures_after(std::string_view text,
                                       std::initializer_list<std::string_view> labels,
                                       bool decimals) {
  std::vector<std::string> found;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    for (const auto label : labels) {
      // A label longer than the rest of the text simply compares unequal, so no length check is
      // needed.
      if (text.compare(at, label.size(), label) != 0) continue;
      length = number_length(text, at + label.size(), decimals);
      if (length > 0) {
        found.emplace_back(text.substr(at + label.size(), length));
        at += label.size() + length;
        break;
      }
    }
    // No label with a number starts here, so the scan moves on by one character. After a match it
    // has already jumped past the figure, and moving again would skip a character that may begin
    // the next label.
    if (length == 0) at++;
  }
  return found;
}

// The waiting time ending each table row: of every line but the first that
// holds no '=', the last word when it is a whole number and blanks and a
// digit come before it.
std::vector<std::string> row_ends(std::string_view text) {
  std::vector<std::string> found;
  // Starting at the first line break is what leaves the first line out; text without a line break
  // gives no rows.
  std::size_t start = text.find('\n');
  while (start != std::string_view::npos) {
    const std::size_t from = start + 1, next = text.find('\n', from);
    const std::string_view line =
        text.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from);
    start = next;
    if (line.find('=') != std::string_view::npos) continue;
    std::size_t word = line.size();
    while (word > 0 && is_digit(line[word - 1])) word--;
    if (word == line.size()) continue;
    // A minus sign belongs to the figure, so "3 -2" ends in -2. In "3-2" no blank comes before the
    // sign, and the next test drops the line.
    if (word > 0 && line[word - 1] == '-') word--;
    std::size_t blanks = word;
    while (blanks > 0 && (line[blanks - 1] == ' ' || line[blanks - 1] == '\t')) blanks--;
    // This keeps averages printed without '=' out of the rows: in "total avgtime 4" a letter comes
    // before the blanks, and in "total avgtime 4.5" a point touches the last digits.
    if (blanks == word || blanks == 0 || !is_digit(line[blanks - 1])) continue;
    found.emplace_back(line.substr(word));
  }
  return found;
}

// N of every "process N is satisfied".
std::vector<std::string> satisfied_processes(std::string_view text) {
  std::vector<std::string> found;
  const std::string_view head = "process ", tail = " is satisfied";
  for (std::size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at)) {
    // Moving past the head first means that a mention without a number still advances the search,
    // so the loop ends.
    at += head.size();
    const std::size_t length = number_length(text, at, false);
    if (length > 0 && text.compare(at + length, tail.size(), tail) == 0) {
      found.emplace_back(text.substr(at, length));
      at += length + tail.size();
    }
  }
  return found;
}

// Puts the figures found into the cells of one column, in order.
void fill_column(const Problem& problem, const std::string& column,
                 const std::vector<std::string>& found,
                 std::vector<std::optional<std::string>>& printed) {
  // Counts the figures used, apart from the cell index, since cells of other columns lie in
  // between. Surplus figures are dropped, and cells without a figure stay empty.
  size_t next = 0;
  for (size_t c = 0; c < problem.cells.size() && next < found.size(); c++)
    if (problem.cells[c].column == column) printed[c] = found[next++];
}

void fill_cell(const Problem& problem, const std::string& row, const std::string& column,
               const std::vector<std::string>& found,
               std::vector<std::optional<std::string>>& printed) {
  // With nothing found the cell stays empty and is left out of the comparison. When a label was
  // printed several times, the last figure counts.
  if (found.empty()) return;
  for (size_t c = 0; c < problem.cells.size(); c++)
    if (problem.cells[c].row == row && problem.cells[c].column == column) printed[c] = found.back();
}

// The figures the program prints, read from its output, a cell each.
std::vector<std::optional<std::string>> printed_figures(const std::string& program,
                                                        const Problem& problem,
                                                        const std::string& text) {
  std::vector<std::optional<std::string>> printed(problem.cells.size());
  if (program == "inorder" || program == "slicer" || program == "turnque" ||
      program == "burstord") {
    // A table row ends in the waiting time: the last number of a line of numbers.
    fill_column(problem, "waiting time", row_ends(text), printed);
    fill_cell(problem, "average", "waiting time",
              figures_after(text,
                            {"avg waiting time=", "AVERAGE WAITING TIME=", "total avgtime ",
                             "average waiting time is "},
                            true),
              printed);
    fill_cell(problem, "average", "turnaround time",
              figures_after(text, {"AVERAGE TURNAROUND TIME=", "Average tat is "}, true), printed);
  } else if (program == "safechk") {
    std::vector<std::string> names;
    for (const auto& n : satisfied_processes(text)) names.push_back("P" + n);
    size_t processes = 0;
    for (const Cell& cell : problem.cells) processes += cell.column == "process";
    // After an unsafe state the processes never satisfied count as "none": with four process cells
    // and P1, P3 printed, the column reads P1, P3, none, none. Without that message the unfilled
    // cells stay empty.
    if (text.find("Unsafe state occurs") != std::string::npos) names.resize(processes, "none");
    fill_column(problem, "process", names, printed);
  } else {
    // Decimals are off because the count is a whole number. farsight prints it as "5.000000", from
    // which only the 5 is taken.
    fill_cell(problem, "total", "faults",
              figures_after(text, {"number of Page Faults=", " page fault ="}, false), printed);
    fill_cell(problem, "total", "fault ratio",
              figures_after(text, {"page fault ratio is =", "page fault ratio="}, true), printed);
  }
  return printed;
}

}  // namespace

// Returns the mistake of every wrong rule whose values agree with all the figures read from the
// output. The list is empty when the answers cannot be parsed, when the figures are right, or when
// no rule fits.
std::vector<std::string> rules_shown(const std::string& program, const std::string& answers,
                                     const std::string& printed_text) {
  const auto problem = problem_of(program, answers);
  if (!problem) return {};
  const auto printed = printed_figures(program, *problem, printed_text);
  // The values run parallel to the problem's cells. Only cells with a printed figure are compared,
  // so partial output can still match.
  auto shows = [&](const std::vector<std::string>& values) {
    bool any = false;
    for (size_t c = 0; c < printed.size(); c++) {
      if (!printed[c]) continue;
      any = true;
      if (!same_answer(problem->cells[c].kind, *printed[c], values[c])) return false;
    }
    // Without a single figure read nothing is shown; otherwise empty output would match the right
    // values and every wrong rule at once.
    return any;
  };
  std::vector<std::string> right;
  for (const Cell& cell : problem->cells) right.push_back(cell.value);
  // The right values are tried first, because a wrong rule may give the same figures in the cells
  // that were printed.
  if (shows(right)) return {};
  std::vector<std::string> shown;
  for (const WrongRule& rule : problem->wrong_rules)
    if (shows(rule.values)) shown.push_back(rule.mistake);
  return shown;
}

}  // namespace practice

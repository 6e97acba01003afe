// figures.cpp: the scans for each kind of figure.
#include "study/programs/figures.h"

namespace study {

namespace {

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The length of the number at "at", or 0: a signed whole number, or with
// "decimals" a signed decimal ("-2", "4.333333").
std::size_t number_length(std::string_view text, std::size_t at, bool decimals) {
  std::size_t end = at;
  if (end < text.size() && text[end] == '-') end++;
  const std::size_t digits = end;
  while (end < text.size() && is_digit(text[end])) end++;
  if (end == digits) return 0;
  if (decimals && end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1])) {
    end++;
    while (end < text.size() && is_digit(text[end])) end++;
  }
  return end - at;
}

// The length of the text that fits at "at" in the figure's "before" (a
// number follows) or, for a phrase, is one of them: 0 when none does. The
// first that fits wins.
std::size_t label_at(const Figure& figure, std::string_view text, std::size_t at,
                     std::size_t& label) {
  for (const std::string& before : figure.before) {
    if (text.compare(at, before.size(), before) != 0) continue;
    label = before.size();
    if (figure.kind == FigureKind::phrase) return before.size();
    const std::size_t length =
        number_length(text, at + before.size(), figure.kind == FigureKind::decimal);
    const std::size_t end = at + before.size() + length;
    if (length > 0 && text.compare(end, figure.after.size(), figure.after) == 0) return length;
  }
  return 0;
}

// A number after one of its labels (and before its "after"), or a phrase,
// left to right, none overlapping.
std::vector<std::string> labelled(const Figure& figure, std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t label = 0;
    const std::size_t length = label_at(figure, text, at, label);
    if (length == 0) {
      at++;
      continue;
    }
    const std::size_t start = figure.kind == FigureKind::phrase ? at : at + label;
    found.emplace_back(text.substr(start, length));
    at = start + length + (figure.kind == FigureKind::phrase ? 0 : figure.after.size());
  }
  return found;
}

// The lines after the first, one by one.
template <typename Visit>
void each_line(std::string_view text, Visit visit) {
  std::size_t start = text.find('\n');
  while (start != std::string_view::npos) {
    const std::size_t from = start + 1, next = text.find('\n', from);
    visit(text.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from));
    start = next;
  }
}

// Of every line but the first that holds no '=', the last word when it is a
// whole number and blanks and a digit come before it.
std::vector<std::string> row_ends(std::string_view text) {
  std::vector<std::string> found;
  each_line(text, [&](std::string_view line) {
    if (line.find('=') != std::string_view::npos) return;
    std::size_t word = line.size();
    while (word > 0 && is_digit(line[word - 1])) word--;
    if (word == line.size()) return;
    if (word > 0 && line[word - 1] == '-') word--;
    std::size_t blanks = word;
    while (blanks > 0 && (line[blanks - 1] == ' ' || line[blanks - 1] == '\t')) blanks--;
    if (blanks == word || blanks == 0 || !is_digit(line[blanks - 1])) return;
    found.emplace_back(line.substr(word));
  });
  return found;
}

// Each row of boxes, "|_1_|_ _|_3_|": cells of a page or a blank, then "|".
std::vector<std::string> box_rows(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t at = text.find("|_"); at != std::string_view::npos; at = text.find("|_", at)) {
    std::size_t end = at;
    while (text.compare(end, 2, "|_") == 0) {
      std::size_t cell = end + 2;
      std::size_t length = text.compare(cell, 1, " ") == 0 ? 1 : number_length(text, cell, false);
      if (length == 0 || text.compare(cell + length, 1, "_") != 0) break;
      end = cell + length + 1;
    }
    if (end > at && text.compare(end, 1, "|") == 0) {
      found.emplace_back(text.substr(at, end + 1 - at));
      at = end + 1;
    } else {
      at = std::max(end, at + 1);
    }
  }
  return found;
}

}  // namespace

std::vector<std::string> find_figure(const Figure& figure, std::string_view text) {
  switch (figure.kind) {
    case FigureKind::row_end:
      return row_ends(text);
    case FigureKind::box_row:
      return box_rows(text);
    case FigureKind::whole:
    case FigureKind::decimal:
    case FigureKind::phrase:
      break;
  }
  return labelled(figure, text);
}

std::map<std::string, std::vector<std::string>> find_figures(const Description& description,
                                                             std::string_view text) {
  std::map<std::string, std::vector<std::string>> found;
  for (const Figure& figure : description.figures) found[figure.name] = find_figure(figure, text);
  return found;
}

}  // namespace study

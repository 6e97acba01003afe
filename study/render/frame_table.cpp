// frame_table.cpp: the terminal frame table.
#include "study/render/frame_table.h"

#include <algorithm>

#include "study/render/text_width.h"

namespace study {

// Prints a paging run as text by measuring one column width for the whole run, cutting the steps
// into blocks that fit the style's width, and building each block line by line. Because the width
// is shared, columns line up from one block to the next. Within a block every step appends one
// cell to every line, so the lines grow together.
std::vector<int> references_of(const PagingRun& run) {
  std::vector<int> references;
  for (const PagingStep& step : run.steps) references.push_back(step.reference);
  return references;
}

namespace {

constexpr int label_width = 11;

// Frames are measured as well as references. With a widest page of 12 the columns are 4 wide: two
// digits and two blanks. An empty run counts as one digit.
int column_width(const PagingRun& run) {
  std::size_t widest = 1;
  for (const PagingStep& step : run.steps) {
    widest = std::max(widest, digits(step.reference));
    for (const std::optional<int>& page : step.frames)
      if (page) widest = std::max(widest, digits(*page));
  }
  return static_cast<int>(widest) + 2;
}

std::string frame_cell(const PagingStep& step, std::size_t frame, int width,
                       const ChartStyle& style) {
  // A step may list fewer frames than the run has; the rest read as empty.
  const std::optional<int>& page =
      frame < step.frames.size() ? step.frames[frame] : std::optional<int>{};
  std::string text = page ? std::to_string(*page) : (style.unicode ? "·" : ".");
  // Alignment is done before colouring, since the escape codes would otherwise count towards the
  // width.
  std::string cell = right_aligned(text, width);
  if (style.colour && step.fault && page == step.reference)
    cell = std::string(cell.size() - text.size(), ' ') + "\x1b[7m" + text + "\x1b[0m";
  return cell;
}

// The table's lines for the steps [first, last).
std::string block_of(const PagingRun& run, std::size_t first, std::size_t last, int width,
                     const ChartStyle& style) {
  std::vector<std::string> lines(static_cast<std::size_t>(run.frame_count) + 3);
  lines[0] = padded("reference", label_width);
  for (int f = 0; f < run.frame_count; f++)
    lines[static_cast<std::size_t>(f) + 1] = padded("frame " + std::to_string(f + 1), label_width);
  lines[lines.size() - 2] = padded("fault", label_width);
  lines.back() = padded("victim", label_width);
  for (std::size_t i = first; i < last; i++) {
    const PagingStep& step = run.steps[i];
    lines[0] += right_aligned(std::to_string(step.reference), width);
    for (int f = 0; f < run.frame_count; f++)
      lines[static_cast<std::size_t>(f) + 1] +=
          frame_cell(step, static_cast<std::size_t>(f), width, style);
    lines[lines.size() - 2] += right_aligned(step.fault ? "F" : "-", width);
    lines.back() += right_aligned(step.victim ? std::to_string(*step.victim) : "", width);
  }
  std::string block;
  for (const std::string& line : lines) block += trimmed_right(line) + "\n";
  return block;
}

}  // namespace

std::string frame_table(const PagingRun& run, const ChartStyle& style) {
  int width = column_width(run);
  // At width 80 with columns of 4, (80 - 11) / 4 gives 17 steps per block. The minimum of 1 keeps
  // the loop below advancing on a very narrow terminal.
  std::size_t per_block =
      static_cast<std::size_t>(std::max(1, (style.width - label_width) / width));
  std::string table;
  for (std::size_t first = 0; first < run.steps.size(); first += per_block) {
    if (first > 0) table += "\n";
    table += block_of(run, first, std::min(run.steps.size(), first + per_block), width, style);
  }
  return table;
}

}  // namespace study

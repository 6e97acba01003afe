// table.cpp: the terminal form of a table.
#include "study/render/table.h"

#include <algorithm>

#include "study/render/text_width.h"

namespace study {

// Lays a table out as plain lines in two passes over its rows: the first finds how many columns
// the widest cell takes, the second pads on the left to that width. Both go through shown, so the
// brackets of a marked cell and the "?" of a replaced byte are measured as they are printed.
std::vector<TableCell> cells_of(const std::vector<std::string>& texts) {
  std::vector<TableCell> cells;
  for (const std::string& text : texts) cells.push_back(TableCell{text});
  return cells;
}

static std::string shown(const TableCell& cell) {
  std::string text = printable(cell.text);
  return cell.marked ? "[" + text + "]" : text;
}

std::string text_table(const Table& table) {
  std::vector<std::size_t> widths(table.header.size());
  for (std::size_t c = 0; c < table.header.size(); c++) widths[c] = columns_of(table.header[c]);
  for (const std::vector<TableCell>& row : table.rows) {
    // A row may be longer than the header; the widths added for it start at 0.
    if (row.size() > widths.size()) widths.resize(row.size());
    for (std::size_t c = 0; c < row.size(); c++)
      widths[c] = std::max(widths[c], columns_of(shown(row[c])));
  }
  auto line = [&](const std::vector<std::string>& texts) {
    std::string text;
    for (std::size_t c = 0; c < texts.size(); c++)
      text += (c > 0 ? "  " : "") + right_aligned(texts[c], static_cast<int>(widths[c]));
    // Padding goes in front, so spaces at the end come from the last text itself or from an empty
    // last cell.
    return trimmed_right(text) + "\n";
  };
  std::string text = table.caption.empty() ? "" : table.caption + "\n";
  if (!table.header.empty()) text += line(table.header);
  for (const std::vector<TableCell>& row : table.rows) {
    std::vector<std::string> texts;
    for (const TableCell& cell : row) texts.push_back(shown(cell));
    text += line(texts);
  }
  return text;
}

}  // namespace study

/*
 * Turns a stream of characters into a grid of cells and a cursor, kept 0-based inside. Strings
 * pass through put(char) one byte at a time; line feeds, tabs past the edge and delayed wraps
 * share new_line, which scrolls at the bottom. The listener is called after the grid has changed.
 */
#include "console/screen_model.h"

ScreenModel::ScreenModel(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(rows, std::string(columns, ' ')) {}

void ScreenModel::new_line() {
  column_ = 0;
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.emplace_back(columns_, ' ');
  if (listener_) listener_->scrolled_up();
}

void ScreenModel::put(char c) {
  bool wrap_now = wrap_pending_;
  wrap_pending_ = false;
  switch (c) {
    case '\n':
      new_line();
      return;
    case '\r':
      column_ = 0;
      return;
    case '\b':
      if (column_ > 0) --column_;
      return;
    case '\a':
      // A bell moves nothing, so a wrap still waiting is put back.
      wrap_pending_ = wrap_now;
      return;
    case '\t':
      if (wrap_now) new_line();
      // From column 5 this gives 8; from 72 it gives 80, past an 80-column row, so a new line
      // begins.
      column_ = (column_ / 8 + 1) * 8;
      if (column_ >= columns_) new_line();
      return;
    default:
      if (wrap_now) new_line();
      cells_[row_][column_] = c;
      if (listener_) listener_->cell_written(column_, row_, c);
      // As on a terminal, the wrap waits for the next character, so a full
      // line followed by a line feed leaves no empty row.
      if (column_ + 1 == columns_)
        wrap_pending_ = true;
      else
        ++column_;
  }
}

void ScreenModel::put(const std::string& text) {
  for (char c : text) put(c);
}

bool ScreenModel::move_to(int x, int y) {
  if (x < 1 || x > columns_ || y < 1 || y > rows_) return false;
  column_ = x - 1;
  row_ = y - 1;
  wrap_pending_ = false;
  return true;
}

void ScreenModel::clear() {
  for (auto& line : cells_) line.assign(columns_, ' ');
  column_ = row_ = 0;
  wrap_pending_ = false;
  if (listener_) listener_->cleared();
}

std::string ScreenModel::row_text(int y) const {
  const std::string& line = cells_[y - 1];
  // On a blank row the search gives npos, and npos + 1 wraps to 0: an empty string.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

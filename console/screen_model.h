// screen_model.h: where text lands on the 80-column screen.
//
// The model decides what every character and cursor move means: tab stops
// every 8 columns, a line that reaches the last column wraps at the next
// character (as a terminal does), a line feed on
// the last row scrolls, a position off the screen is ignored. The terminal and
// the plain-text output both follow it, and so does the graphics screen.
#pragma once

#include <string>
#include <vector>

// Told of every change the model makes, so another screen can mirror it.
class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  virtual void cell_written(int column, int row, char c) = 0;  // 0-based
  virtual void scrolled_up() = 0;
  virtual void cleared() = 0;
};

class ScreenModel {
 public:
  explicit ScreenModel(int columns = 80, int rows = 25);

  void put(char c);  // write one character at the cursor and move on
  void put(const std::string& text);
  bool move_to(int x, int y);  // 1-based; false (and no move) when off the screen
  void clear();                // empty screen, cursor home

  int column() const { return column_ + 1; }  // 1-based, as gotoxy counts
  int row() const { return row_ + 1; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  std::string row_text(int y) const;  // row y (1-based), trailing blanks removed
  void set_listener(ScreenListener* listener) { listener_ = listener; }

 private:
  void new_line();

  int columns_, rows_;
  int column_ = 0, row_ = 0;
  bool wrap_pending_ = false;  // the last column was just written
  std::vector<std::string> cells_;
  ScreenListener* listener_ = nullptr;
};

// The screen model under any stream of text, tabs, line feeds, carriage
// returns, backspaces, cursor moves and clears, on screens of any size. The
// cursor stays on the screen; a move lands where asked or, off the screen,
// changes nothing; and a mirror kept only from what the listener is told (as
// the graphics screen keeps one) always shows the model's rows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/screen_model.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

class Mirror : public ScreenListener {
 public:
  Mirror(int columns, int rows) : columns_(columns), cells_(rows, std::string(columns, ' ')) {}
  void cell_written(int column, int row, char c) override {
    check(column >= 0 && column < columns_ && row >= 0 && row < static_cast<int>(cells_.size()));
    cells_[row][column] = c;
  }
  void scrolled_up() override {
    cells_.erase(cells_.begin());
    cells_.emplace_back(columns_, ' ');
  }
  void cleared() override {
    for (auto& row : cells_) row.assign(columns_, ' ');
  }
  std::string row_text(int y) const {
    const std::string& row = cells_[y - 1];
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

 private:
  int columns_;
  std::vector<std::string> cells_;
};

bool on_screen(const ScreenModel& screen) {
  return screen.column() >= 1 && screen.column() <= screen.columns() && screen.row() >= 1 &&
         screen.row() <= screen.rows();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider choices(data, size);
  // Mostly the console's 80x25; other sizes now and then.
  bool standard = choices.ConsumeBool();
  int columns = standard ? 80 : choices.ConsumeIntegralInRange(1, 200);
  int rows = standard ? 25 : choices.ConsumeIntegralInRange(1, 60);
  ScreenModel screen(columns, rows);
  Mirror mirror(columns, rows);
  screen.set_listener(&mirror);
  check(screen.column() == 1 && screen.row() == 1);

  while (choices.remaining_bytes() > 0) {
    switch (choices.ConsumeIntegralInRange(0, 4)) {
      case 0:
        screen.put(choices.ConsumeRandomLengthString(300));
        break;
      case 1: {
        static const char controls[] = "\n\r\t\b\a ";
        screen.put(controls[choices.ConsumeIntegralInRange<std::size_t>(0, sizeof controls - 2)]);
        break;
      }
      case 2: {
        // Near the screen mostly, anywhere now and then.
        bool near = choices.ConsumeBool();
        int x =
            near ? choices.ConsumeIntegralInRange(-2, columns + 2) : choices.ConsumeIntegral<int>();
        int y =
            near ? choices.ConsumeIntegralInRange(-2, rows + 2) : choices.ConsumeIntegral<int>();
        int column = screen.column(), row = screen.row();
        bool inside = x >= 1 && x <= columns && y >= 1 && y <= rows;
        check(screen.move_to(x, y) == inside);
        check(inside ? screen.column() == x && screen.row() == y
                     : screen.column() == column && screen.row() == row);
        break;
      }
      case 3:
        screen.clear();
        check(screen.column() == 1 && screen.row() == 1);
        for (int y = 1; y <= rows; y++) check(screen.row_text(y).empty());
        break;
      case 4: {
        // A character written at the cursor lands there, or at the start of
        // the next row when the last column was just written.
        int column = screen.column(), row = screen.row();
        screen.put('#');
        bool here = screen.row_text(row).size() >= static_cast<std::size_t>(column) &&
                    screen.row_text(row)[column - 1] == '#';
        bool wrapped = screen.column() <= 2 && screen.row_text(screen.row()).starts_with('#');
        check(here || wrapped);
        break;
      }
    }
    check(on_screen(screen));
    check(screen.columns() == columns && screen.rows() == rows);
  }
  for (int y = 1; y <= rows; y++) {
    check(screen.row_text(y).size() <= static_cast<std::size_t>(columns));
    check(screen.row_text(y) == mirror.row_text(y));
  }
  return 0;
}

/*
 * Writes strings to a fresh in-memory screen in each test, then compares the cursor and the row
 * texts with positions worked out by hand. Rows and columns count from 1, on a screen 80 wide and
 * 25 high. Cursor state carries over from one put to the next within a test, so the order of calls
 * matters. row_text leaves off the blanks after the last character.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

TEST(ScreenModel, TabsStopEveryEightColumns) {
  ScreenModel screen;
  screen.put("ab\t");
  EXPECT_EQ(screen.column(), 9);
  screen.put("\t");
  EXPECT_EQ(screen.column(), 17);
  // Eight digits from column 17 end with the cursor at 25, itself a stop, so the tab still moves
  // on to 33.
  screen.put("12345678\t");
  EXPECT_EQ(screen.column(), 33);
  screen.put("x");
  EXPECT_EQ(screen.row_text(1), "ab              12345678        x");
}

TEST(ScreenModel, LineFeedGoesToColumnOneOfTheNextRow) {
  ScreenModel screen;
  screen.put("abc\nd");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 2);
  EXPECT_EQ(screen.row_text(2), "d");
}

// A full row leaves the cursor at column 80 with the wrap pending. After "y", 75 more characters
// reach column 77, whose next stop would be 81, so the tab goes to row 3, column 1.
TEST(ScreenModel, TheEightiethColumnWrapsAtTheNextCharacter) {
  ScreenModel screen;
  screen.put(std::string(80, 'x'));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 80);
  screen.put("y");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 2);
  EXPECT_EQ(screen.row_text(2), "y");
  screen.put(std::string(75, 'y') + "\t");
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenModel, AFullLineAndALineFeedLeaveNoEmptyRow) {
  ScreenModel screen;
  // The line feed uses up the pending wrap; doing both would put "z" on row 3.
  screen.put(std::string(80, 'x') + "\nz");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.row_text(2), "z");
}

TEST(ScreenModel, LineFeedOnTheLastRowScrolls) {
  ScreenModel screen;
  for (int i = 1; i <= 25; i++) screen.put("row" + std::to_string(i) + (i < 25 ? "\n" : ""));
  EXPECT_EQ(screen.row_text(1), "row1");
  screen.put("\nlast");
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.row_text(1), "row2");
  EXPECT_EQ(screen.row_text(24), "row25");
  EXPECT_EQ(screen.row_text(25), "last");
}

TEST(ScreenModel, PositionsOffTheScreenAreIgnored) {
  ScreenModel screen;
  screen.put("ab");
  struct {
    int x, y;
  } off[] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {25, 26}, {-3, -3}};
  for (auto p : off) {
    EXPECT_FALSE(screen.move_to(p.x, p.y));
    EXPECT_EQ(screen.column(), 3);
    EXPECT_EQ(screen.row(), 1);
  }
  EXPECT_TRUE(screen.move_to(80, 25));
  EXPECT_EQ(screen.column(), 80);
  EXPECT_EQ(screen.row(), 25);
}

TEST(ScreenModel, ClearHomesTheCursorAndEmptiesTheScreen) {
  ScreenModel screen;
  screen.put("abc\ndef");
  screen.clear();
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.row_text(1), "");
  EXPECT_EQ(screen.row_text(2), "");
}

TEST(ScreenModel, CarriageReturnAndBackspace) {
  ScreenModel screen;
  screen.put("abc\rX");
  EXPECT_EQ(screen.row_text(1), "Xbc");
  // The second backspace stays at column 1, so Z replaces X.
  screen.put("\b\bZ");
  EXPECT_EQ(screen.row_text(1), "Zbc");
}

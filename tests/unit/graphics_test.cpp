/*
 * Draws on canvases in memory and compares their pixels with listed points, with plain stepping
 * versions of the line and circle algorithms, and with the font's own bitmaps. Most shape tests go
 * through drawn(), which reduces a canvas to the set of its pixels that are not background. The
 * PNG tests then check when the backend writes its file and that libpng decodes the encoded screen
 * to the same colours. The last test puts its own screen and terminal check into state shared by
 * the whole process, and puts both back before its assertions.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/screen_model.h"
#include "console/system_calls.h"
#include "graphics/graphics_backend.h"
#include "graphics/graphics_canvas.h"
#include "graphics/graphics_font.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Every pixel that is not background, as (x, y).
Points drawn(const Canvas& canvas) {
  // A set makes the comparison independent of the order of drawing and of pixels drawn twice.
  // Anything drawn in colour 0 does not show up in it.
  Points points;
  for (int y = 0; y < Canvas::height; y++)
    for (int x = 0; x < Canvas::width; x++)
      if (canvas.pixel(x, y) != 0) points.insert({x, y});
  return points;
}

struct LineCase {
  int x1, y1, x2, y2;
  Points expected;
};

// GoogleTest prints the parameter of a failing case with this, so the message shows the call and
// not the long set of points.
std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << "line(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")";
}

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, DrawExactlyTheirPixels) {
  const LineCase& c = GetParam();
  Canvas canvas;
  canvas.line(c.x1, c.y1, c.x2, c.y2, 15);
  EXPECT_EQ(drawn(canvas), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, Lines,
    testing::Values(LineCase{3, 5, 7, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
                    LineCase{7, 5, 3, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
                    LineCase{2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
                    LineCase{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                    LineCase{9, 9, 9, 9, {{9, 9}}},
                    // Off the top-left corner: only the part on the screen.
                    LineCase{-3, -3, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
                    LineCase{637, 10, 645, 10, {{637, 10}, {638, 10}, {639, 10}}}));

TEST(Canvas, BarFillsItsCornersInclusive) {
  // The second round swaps the opposite corners, which must give the same bar.
  for (auto [left, top, right, bottom] : {std::array{10, 20, 12, 21}, std::array{12, 21, 10, 20}}) {
    Canvas canvas;
    canvas.bar(left, top, right, bottom, 2);
    EXPECT_EQ(drawn(canvas), (Points{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));
    EXPECT_EQ(canvas.pixel(10, 20), 2);
  }
}

TEST(Canvas, RectangleIsTheOutlineOnly) {
  Canvas canvas;
  canvas.rectangle(1, 1, 3, 3, 15);
  EXPECT_EQ(drawn(canvas),
            (Points{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST(Canvas, ShapesOffTheEdgesAreClipped) {
  Canvas canvas;
  canvas.bar(-100, -100, 1000, 1000, 4);
  EXPECT_EQ(drawn(canvas).size(), static_cast<std::size_t>(Canvas::width * Canvas::height));

  // The centre is the bottom right pixel, so just the upper left quarter of the circle can show,
  // its ends at 639 - 7 = 632 and 479 - 7 = 472.
  Canvas corner;
  corner.circle(639, 479, 7, 15);
  Points points = drawn(corner);
  EXPECT_TRUE(points.count({632, 479}));
  EXPECT_TRUE(points.count({639, 472}));
  for (auto [x, y] : points) EXPECT_TRUE(x >= 632 && y >= 472) << x << "," << y;
}

TEST(Canvas, CircleOfRadiusSevenIsSymmetricInAllOctants) {
  Canvas canvas;
  canvas.circle(100, 100, 7, 15);
  Points points = drawn(canvas);
  for (auto [x, y] : points) {
    int dx = x - 100, dy = y - 100;
    // Four mirror images are enough: every one of them must itself be a drawn point and is checked
    // in its turn, which leads to all eight.
    for (auto [mx, my] : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}})
      EXPECT_TRUE(points.count({100 + mx, 100 + my})) << dx << "," << dy;
    double distance = std::hypot(dx, dy);
    EXPECT_GT(distance, 6.5);
    EXPECT_LT(distance, 7.5);
  }
  for (auto [x, y] : {std::pair{107, 100}, {93, 100}, {100, 107}, {100, 93}})
    EXPECT_TRUE(points.count({x, y}));
  EXPECT_FALSE(points.count({100, 100}));
  // A closed ring: every row it crosses has a pixel on each side of the centre.
  for (int y = 93; y <= 107; y++) {
    // The centre column counts as left, so a row passes only if it also has a pixel to the right
    // of it.
    bool left = false, right = false;
    for (auto [px, py] : points)
      if (py == y) (px <= 100 ? left : right) = true;
    EXPECT_TRUE(left && right) << y;
  }
}

// The step-by-step forms of the two algorithms, walking every point of the
// shape, on or off the screen: the canvas must draw exactly their points.
Points stepped_line(long long x1, long long y1, long long x2, long long y2) {
  Points points;
  // dy is kept negative, so error = dx + dy weighs both directions in one number. The 64-bit type
  // leaves room for the doubling below.
  long long dx = std::llabs(x2 - x1), dy = -std::llabs(y2 - y1);
  int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  for (;;) {
    if (x1 >= 0 && x1 < Canvas::width && y1 >= 0 && y1 < Canvas::height)
      points.insert({static_cast<int>(x1), static_cast<int>(y1)});
    if (x1 == x2 && y1 == y2) return points;
    // Both tests must use the value from before either step, since one round may move in x and y
    // together. From (0, 0) to (2, 1), error starts at 1 and twice is 2, so both move and the
    // points are (0, 0), (1, 1), (2, 1).
    long long twice = 2 * error;
    if (twice >= dy) error += dy, x1 += step_x;
    if (twice <= dx) error += dx, y1 += step_y;
  }
}

Points stepped_circle(long long x, long long y, long long radius) {
  Points points;
  // Walks one eighth of the circle, from (radius, 0) to the diagonal, and mirrors each point eight
  // ways. For radius 7 the error starts at -6 and the offsets are (7, 0), (7, 1), (7, 2), (6, 3),
  // (6, 4), (5, 5). Radius 0 gives the centre alone.
  long long dx = radius, dy = 0, error = 1 - radius;
  while (dx >= dy) {
    for (auto [ox, oy] : {std::pair{dx, dy},
                          {dy, dx},
                          {-dy, dx},
                          {-dx, dy},
                          {-dx, -dy},
                          {-dy, -dx},
                          {dy, -dx},
                          {dx, -dy}})
      if (x + ox >= 0 && x + ox < Canvas::width && y + oy >= 0 && y + oy < Canvas::height)
        points.insert({static_cast<int>(x + ox), static_cast<int>(y + oy)});
    // dy, and dx where it changes, must move before the error is updated, because the terms added
    // belong to the new point.
    dy++;
    if (error < 0) {
      error += 2 * dy + 1;
    } else {
      dx--;
      error += 2 * (dy - dx) + 1;
    }
  }
  return points;
}

TEST(Canvas, LinesAreTheSteppedLinesOnAndOffTheScreen) {
  std::mt19937 random(12);
  auto near = std::uniform_int_distribution<int>(-30, 30);
  auto far = std::uniform_int_distribution<int>(-50000, 50000);
  for (int round = 0; round < 800; round++) {
    // The first 600 lines stay within 30 pixels of the centre and so wholly on the screen. The
    // other 200 may end up to 50000 pixels away, which tests the clipping.
    auto& pick = round < 600 ? near : far;
    int x1 = 320 + pick(random), y1 = 240 + pick(random);
    int x2 = 320 + pick(random), y2 = 240 + pick(random);
    Canvas canvas;
    canvas.line(x1, y1, x2, y2, 15);
    ASSERT_EQ(drawn(canvas), stepped_line(x1, y1, x2, y2))
        << "line(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ")";
  }
}

TEST(Canvas, CirclesAreTheSteppedCirclesOnAndOffTheScreen) {
  std::mt19937 random(34);
  // Every radius up to 300 is tried, then every seventh, which keeps the run short. The centres
  // may lie up to 400 pixels outside the screen.
  for (int radius = 0; radius <= 1500; radius += radius < 300 ? 1 : 7) {
    int x = std::uniform_int_distribution<int>(-400, 1040)(random);
    int y = std::uniform_int_distribution<int>(-400, 880)(random);
    Canvas canvas;
    canvas.circle(x, y, radius, 15);
    ASSERT_EQ(drawn(canvas), stepped_circle(x, y, radius))
        << "circle(" << x << ", " << y << ", " << radius << ")";
  }
}

// Any int coordinates: no overflow (the sanitizer build would stop) and no
// walk along the billions of steps off the screen.
TEST(Canvas, ShapesFromTheEndsOfTheIntRangeDrawTheirPartOnTheScreen) {
  constexpr int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
  Canvas row;
  row.line(low, 5, high, 5, 15);
  Points whole_row;
  for (int x = 0; x < Canvas::width; x++) whole_row.insert({x, 5});
  EXPECT_EQ(drawn(row), whole_row);

  Canvas diagonal;
  // The slope is exactly one, so the visible part is the points with x equal to y, and the height
  // of the screen ends it at 479.
  diagonal.line(low, low, high, high, 15);
  Points main_diagonal;
  for (int i = 0; i < Canvas::height; i++) main_diagonal.insert({i, i});
  EXPECT_EQ(drawn(diagonal), main_diagonal);

  // The top of a circle as large as an int allows: a flat arc through (320, 240).
  const int radius = high - 240;
  // The centre's y is 240 + radius, which is exactly the largest int. At 320 columns from the top
  // such a circle has dropped by about 0.00002 pixels, so every column of the screen must have a
  // pixel.
  Canvas arc;
  arc.circle(320, 240 + radius, radius, 15);
  Points points = drawn(arc);
  EXPECT_TRUE(points.count({320, 240}));
  std::set<int> columns;
  for (auto [x, y] : points) {
    columns.insert(x);
    long double distance = std::hypot(static_cast<long double>(x - 320),
                                      static_cast<long double>(y) - 240.0L - radius);
    EXPECT_LE(std::fabs(distance - radius), 1.0L) << x << "," << y;
  }
  EXPECT_EQ(columns.size(), static_cast<std::size_t>(Canvas::width));

  // None of these calls may leave a pixel or overflow. The circle's centre is about 1.4 radii away
  // from the screen. The text starts 3 below the largest int with letters 8 pixels wide, so its
  // later columns lie beyond the int range. The scrolls ask for zero and for a negative number of
  // rows.
  Canvas nothing;
  nothing.circle(high, high, high, 15);
  nothing.line(low, low, low, high, 15);
  nothing.text(high - 3, 10, "far", 15);
  nothing.console_cell(high, high, 'A', 15);
  nothing.scroll_cells_up(0);
  nothing.scroll_cells_up(low);
  EXPECT_TRUE(drawn(nothing).empty());
}

TEST(Canvas, TextSetsOnlyTheLettersPixels) {
  Canvas canvas;
  // The coloured ground shows whether text leaves the pixels between the strokes alone, as it
  // must, or paints a box behind each letter.
  canvas.bar(0, 0, 100, 100, 4);
  canvas.text(10, 20, "Ab", 15);
  int lit = 0;
  for (int y = 0; y <= 100; y++)
    for (int x = 0; x <= 100; x++) {
      int column = x - 10, row = y - 20;
      bool on_letter = false;
      if (row >= 0 && row < 8 && column >= 0 && column < 16) {
        const std::uint8_t* rows = glyph(column < 8 ? 'A' : 'b');
        // The highest bit of a glyph row is its leftmost pixel, so column 2 is tested with 0x80 >>
        // 2 = 0x20.
        on_letter = rows[row] & (0x80 >> (column % 8));
      }
      EXPECT_EQ(canvas.pixel(x, y), on_letter ? 15 : 4) << x << "," << y;
      lit += on_letter;
    }
  // Without this, a font of blank glyphs would pass the comparison above.
  EXPECT_GT(lit, 20);
}

TEST(Font, EveryPrintableLetterButTheSpaceHasPixels) {
  for (char c = ' '; c <= '~'; c++) {
    const std::uint8_t* rows = glyph(c);
    ASSERT_NE(rows, nullptr) << c;
    int bits = 0;
    // Joining the rows leaves a bit set for each column used anywhere in the letter, so one value
    // answers both checks below.
    for (int row = 0; row < 8; row++) bits |= rows[row];
    EXPECT_EQ(bits != 0, c != ' ') << c;
    EXPECT_EQ(bits & 0x81, 0) << c;  // a blank column on each side keeps letters apart
  }
  EXPECT_EQ(glyph('\t'), nullptr);
  EXPECT_EQ(glyph('\x7f'), nullptr);
}

TEST(Canvas, BackgroundColourShowsOnEveryBackgroundPixel) {
  Canvas canvas;
  canvas.circle(50, 50, 10, 15);
  canvas.bar(0, 0, 5, 5, 14);
  // Set after the drawing on purpose: pixels keep their index 0, and only the colour shown for
  // that index changes.
  canvas.set_background(3);
  for (int y = 0; y < Canvas::height; y++)
    for (int x = 0; x < Canvas::width; x++) {
      int index = canvas.pixel(x, y);
      Rgb expected = index == 0 ? Rgb{0x00, 0xAA, 0xAA} : standard_colour(index);
      ASSERT_EQ(canvas.shown(index), expected) << x << "," << y;
    }
  EXPECT_EQ(canvas.shown(canvas.pixel(0, 0)), (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(canvas.shown(canvas.pixel(200, 200)), (Rgb{0x00, 0xAA, 0xAA}));
}

TEST(Canvas, ConsoleCellReplacesWhatWasInIt) {
  Canvas canvas;
  canvas.bar(0, 0, 639, 479, 4);
  // Cell (2, 1) covers x from 16 to 23 and y from 8 to 15. Unlike text, a cell also clears the
  // pixels around the letter to 0, while its neighbours at x = 15 and x = 24 keep their colour.
  canvas.console_cell(2, 1, 'x', 15);
  for (int y = 8; y < 16; y++)
    for (int x = 16; x < 24; x++) {
      bool on_letter = glyph('x')[y - 8] & (0x80 >> (x - 16));
      EXPECT_EQ(canvas.pixel(x, y), on_letter ? 15 : 0) << x << "," << y;
    }
  EXPECT_EQ(canvas.pixel(15, 8), 4);
  EXPECT_EQ(canvas.pixel(24, 15), 4);
}

TEST(Canvas, ScrollingMovesTheTextRowsUpAndClearsTheLast) {
  Canvas canvas;
  canvas.bar(0, 8, 639, 15, 2);     // second row of cells
  canvas.bar(0, 192, 639, 199, 5);  // last of 25 rows
  canvas.bar(0, 200, 639, 479, 6);  // below the text rows: untouched
  // 25 rows of 8 pixels take up y from 0 to 199. The bar at 192 therefore moves to 184, and the
  // row it leaves is cleared.
  canvas.scroll_cells_up(25);
  EXPECT_EQ(canvas.pixel(0, 0), 2);
  EXPECT_EQ(canvas.pixel(0, 8), 0);
  EXPECT_EQ(canvas.pixel(639, 184), 5);
  EXPECT_EQ(canvas.pixel(639, 192), 0);
  EXPECT_EQ(canvas.pixel(0, 200), 6);
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The file is taken away after each save: a save that writes brings it back.
TEST(PngScreen, EachDistinctScreenIsWrittenOnce) {
  // The process number in the name keeps test runs going on at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() /
              ("osdemo-screen-" + std::to_string(getpid()) + ".png");
  Canvas canvas;
  auto backend = make_png_backend(canvas, path.string());
  ASSERT_TRUE(std::filesystem::exists(path));  // created at once, before any dialogue
  EXPECT_EQ(file_bytes(path), "");

  struct Step {
    const char* what;
    void (*change)(Canvas&);
    bool written;
  };
  // The order matters, because each step is judged against the screen saved before it. Drawing the
  // same bar again must not write, so it is the picture that counts and not the drawing call. A
  // new background must write although no pixel index changed.
  const Step steps[] = {
      {"the first key wait", [](Canvas&) {}, true},
      {"a key wait on the same screen", [](Canvas&) {}, false},
      {"a bar drawn", [](Canvas& c) { c.bar(10, 10, 20, 20, 4); }, true},
      {"the same bar again", [](Canvas& c) { c.bar(10, 10, 20, 20, 4); }, false},
      {"the background recoloured", [](Canvas& c) { c.set_background(3); }, true},
  };
  for (const Step& step : steps) {
    step.change(canvas);
    backend->wait_for_key();
    EXPECT_EQ(std::filesystem::exists(path), step.written) << step.what;
    if (step.written) {
      EXPECT_EQ(file_bytes(path), encode_png(canvas)) << step.what;
    }
    // Removing a file that is not there is no error, so this also suits the steps that wrote
    // nothing.
    std::filesystem::remove(path);
  }
  backend->finish();  // graphics mode ends on the screen saved last
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Both packings decode to the screen's colours, pixel for pixel.
TEST(PngScreen, EncodedScreenDecodesToItsColours) {
  Canvas canvas;
  canvas.bar(150, 200, 180, 215, 2);
  canvas.circle(165, 260, 7, 15);
  canvas.text(70, 205, "Directory", 14);
  canvas.set_background(1);
  for (PngPacking packing : {PngPacking::run_length, PngPacking::zlib_default}) {
    std::string bytes = encode_png(canvas, packing);
    png_image image{};
    // libpng's simplified reader needs the version set before reading begins. The output format is
    // chosen between the begin and finish calls, and here it turns the 16 palette entries into
    // three bytes per pixel.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.width, static_cast<unsigned>(Canvas::width));
    EXPECT_EQ(image.height, static_cast<unsigned>(Canvas::height));
    EXPECT_EQ(image.colormap_entries, 16u);
    image.format = PNG_FORMAT_RGB;
    std::string rgb(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // Wrong pixels are counted and checked once, so a bad encoding gives one message and not one
    // for each of the screen's pixels.
    int wrong = 0;
    for (int y = 0; y < Canvas::height; y++)
      for (int x = 0; x < Canvas::width; x++) {
        Rgb expected = canvas.shown(canvas.pixel(x, y));
        const char* got = rgb.data() + 3 * (y * Canvas::width + x);
        wrong += Rgb{static_cast<std::uint8_t>(got[0]), static_cast<std::uint8_t>(got[1]),
                     static_cast<std::uint8_t>(got[2])} != expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace

// A screen that shows its text on its own, as the window does: a line told
// to the user breaks at a space there, never inside a word.
class OwnTextScreen : public Screen {
 public:
  bool show_text(const std::string&) override { return false; }
  std::string read_answers() override { return ""; }
  int read_key() override { return -1; }
  bool breaks_at_spaces() const override { return true; }
};

TEST(ToldLine, BreaksAtASpaceOnAScreenOfItsOwn) {
  // The terminal check is a replaceable function shared by the whole process. It is put back
  // before the assertions because ASSERT_LE leaves the test when it fails.
  const auto is_terminal = system_calls.is_terminal;
  system_calls.is_terminal = [](int fd) { return fd == STDERR_FILENO ? 1 : 0; };
  OwnTextScreen screen;
  show_on(&screen);
  ScreenModel& model = console_screen();
  model.clear();
  // Even with an empty program name the prefix takes 2 columns, and 2 + 60 + 1 + 20 = 83 is more
  // than 80. The second word cannot fit on the first row, so it must move down whole.
  const std::string words = std::string(60, 'a') + " " + std::string(20, 'b') + " c";
  tell_user(words);
  show_on(nullptr);
  system_calls.is_terminal = is_terminal;
  const std::string first = std::string(program_name()) + ": " + std::string(60, 'a');
  ASSERT_LE(first.size(), 80u);
  EXPECT_EQ(model.row_text(1), first);
  EXPECT_EQ(model.row_text(2), std::string(20, 'b') + " c");
}

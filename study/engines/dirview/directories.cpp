// directories.cpp: the engines of the directory diagrams.
#include "study/engines/dirview/directories.h"

#include <array>

#include "study/number_text.h"

namespace study {

namespace {

// Describes in words the pictures that three directory programs draw, as a tree of nodes with a
// name, a drawing text and children. Each run function computes the pixel positions from the index
// of a file or directory and passes them to shared helpers that phrase the cells. The diagrams of
// one and two levels share file_cell and this cycle of nine colours; the rooted tree places
// circles instead.
constexpr std::array<int, 9> cell_colours = {2, 5, 1, 3, 4, 6, 8, 7, 9};
// Pixels per character, used to tell whether a name fits its cell.
constexpr int font_width = 8;

std::string point(long long x, long long y) {
  return "(" + n(x) + ", " + n(y) + ")";
}

// Takes a corner and a size but names two opposite corners, so the second is x + w, y + h.
std::string cell(const std::string& colour, long long x, long long y, long long w, long long h) {
  return "a " + colour + " cell from " + point(x, y) + " to " + point(x + w, y + h);
}

// A name written from x in a cell that ends at "right": does it run past it?
bool runs_past(const std::string& name, long long x, long long right) {
  return x + font_width * static_cast<long long>(name.size()) > right;
}

// The name starts 7 pixels inside the cell. In a cell 30 wide at x = 150, two characters end at
// 173 and fit, while three end at 181, past the edge at 180.
std::string file_cell(const std::string& name, int colour, long long x1, long long y1, int width) {
  std::string text = cell(colour_name(colour), x1, y1, width, 15) + " with the name at " +
                     point(x1 + 7, y1 + 3) + ", a line down to a circle of radius 7 at " +
                     point(x1 + 15, y1 + 60);
  if (runs_past(name, x1 + 7, x1 + width)) text += "; the name runs past the cell";
  // A cell whose right edge is exactly 640 already counts as past the screen. This remark is
  // independent of the one about the name, so a cell can get both.
  if (x1 + width >= 640) text += "; past the screen's right edge, cut off";
  return text;
}

}  // namespace

// Numbers outside 0 to 15 give a text such as "colour 16" instead of reading past the array.
std::string colour_name(int colour) {
  static const char* const names[] = {"black",     "blue",          "green",       "cyan",
                                      "red",       "magenta",       "brown",       "light grey",
                                      "dark grey", "light blue",    "light green", "light cyan",
                                      "light red", "light magenta", "yellow",      "white"};
  return colour >= 0 && colour < 16 ? names[colour] : "colour " + n(colour);
}

DirectoryRun run_flatcat(const std::vector<std::string>& files) {
  DirectoryRun run;
  run.root = {"Directory",
              "the word \"Directory\" at (70, 205) and \"Files\" at (100, 255); one row of cells "
              "for the file names, ten to a row, rows 40 pixels apart",
              {}};
  for (std::size_t i = 0; i < files.size(); i++) {
    // Column from the remainder, row from the quotient: file 23 lands in column 3 of row 2, at
    // (270, 280). The colours repeat after nine cells and the columns after ten, so the colours
    // shift by one from row to row.
    long long x1 = 150 + 40 * static_cast<long long>(i % 10),
              y1 = 200 + 40 * static_cast<long long>(i / 10);
    run.root.children.push_back(
        {files[i], file_cell(files[i], cell_colours[i % 9], x1, y1, 30), {}});
  }
  run.notes.push_back(
      "A single-level directory: every file in one directory, so two files cannot share a "
      "name; flatcat draws what it is given, duplicates included.");
  return run;
}

DirectoryRun run_usercat(const std::vector<UserDirectory>& directories) {
  DirectoryRun run;
  run.root = {"Directory",
              "the word \"Directory\" at (80, 215) and \"Files\" at (110, 265); a row of "
              "directory cells, each joined by a slanting line to its own row of file cells",
              {}};
  // Runs across all directories: it is moved on before and after each one's files, 150 pixels in
  // total. The first directory's files start at x = 150, the second's at 300.
  long long sx1 = 100;
  for (std::size_t i = 0; i < directories.size(); i++) {
    const UserDirectory& d = directories[i];
    int colour = cell_colours[i % 9];
    long long x1 = 250 + 50 * static_cast<long long>(i % 10),
              y1 = 200 + 40 * static_cast<long long>(i / 10);
    // Built before sx1 moves, so the line's end at sx1 + 50 is the x where the first file cell is
    // placed below.
    DirectoryNode node{d.name,
                       cell(colour_name(colour), x1, y1, 50, 15) + " with the name at " +
                           point(x1 + 7, y1 + 3) + ", a line from " + point(x1 + 15, y1 + 15) +
                           " to its first file cell at " + point(sx1 + 50, 250),
                       {}};
    sx1 += 50;
    for (std::size_t j = 0; j < d.files.size(); j++) {
      long long fx = sx1 + 40 * static_cast<long long>(j % 10),
                fy = 250 + 40 * static_cast<long long>(j / 10);
      // Files take their directory's colour, not one of their own.
      node.children.push_back({d.files[j], file_cell(d.files[j], colour, fx, fy, 40), {}});
    }
    sx1 += 100;
    run.root.children.push_back(node);
  }
  run.notes.push_back(
      "A two-level directory: each user's directory holds its own files, so two users may use "
      "the same file name. The file rows are laid out one after another to the right, and "
      "those past x = 640 are cut off.");
  return run;
}

DirectoryRun run_roottree(const std::string& root, const std::vector<std::string>& files) {
  DirectoryRun run;
  run.root = {root,
              "a box from (200, 200) to (300, 250) with the name at (225, 225), on a yellow "
              "screen that turns cyan as the names are written",
              {}};
  long long count = static_cast<long long>(files.size());
  // The test avoids dividing by zero when there are no files. Three files get slots of 213 pixels
  // with a middle of 106, so the circles stand at x = 106, 319 and 532; the pixel left over by the
  // division stays unused at the right.
  long long slot = count > 0 ? 640 / count : 0, middle = slot / 2;
  for (std::size_t i = 0; i < files.size(); i++) {
    long long x = static_cast<long long>(i) * slot + middle;
    // The connecting line ends at y = 325, the top of a circle of radius 25 centred at 350.
    run.root.children.push_back({files[i],
                                 "a white circle of radius 25 at " + point(x, 350) +
                                     ", joined by a line from (242, 242) "
                                     "to " +
                                     point(x, 325) + ", the name written from its centre",
                                 {}});
  }
  run.notes.push_back(
      "A rooted (tree-structured) directory of one level: the screen's width is cut into " +
      n(count) + " equal slots of " + n(slot) + " pixels, a circle in the middle of each.");
  return run;
}

}  // namespace study

// topic_program_directory.cpp: the directory diagrams by their own layout:
// flatcat's cells ten to a row, usercat's file rows one after another to
// the right, roottree's circles in equal slots of the width. A problem is a
// small directory as typed; the student gives what is drawn and where. The
// right values are read from what the engines record for each part.
#include <string>

#include "practice/topics.h"
#include "study/engines/dirview/directories.h"
#include "study/number_text.h"

namespace practice {
namespace {

using study::n;

// No name holds a blank, because typed_names() uses blanks to part them.
const std::vector<std::string> names = {"a.c",  "b.txt", "notes", "cv",  "os.doc", "x",
                                        "lab1", "lab2",  "memo",  "tmp", "run.sh", "key",
                                        "data", "log",   "todo",  "img", "q.bat",  "zz"};
// Must hold at least as many names as make_usercat() draws directories, which is up to four.
const std::vector<std::string> users = {"ann", "bob", "cyd", "dee", "eve"};
const std::vector<std::string> roots = {"root", "home", "usr"};

// Each name is picked afresh, so the same one may come twice in a directory.
std::vector<std::string> draw_names(Random& random, int count) {
  std::vector<std::string> drawn;
  for (int i = 0; i < count; i++) drawn.push_back(random.pick(names));
  return drawn;
}

// The number at "(" after a marker in what the engine recorded: its x, or
// the y after the comma.
std::string coordinate(const std::string& drawn, const std::string& marker, bool y) {
  // Steps over the marker and the "(" to the first digit. With marker "from ", the text "from
  // (190, 200)" gives "190" for x and "200" for y. The marker carries its own trailing blank and
  // has to occur in the text.
  const auto at = drawn.find(marker + "(") + marker.size() + 1;
  const auto comma = drawn.find(", ", at);
  return y ? drawn.substr(comma + 2, drawn.find(')', comma) - comma - 2)
           : drawn.substr(at, comma - at);
}

// "a green cell from ..." -> "green".
std::string cell_colour(const std::string& drawn) {
  // Skips "a " and stops before " cell from", so a colour of two words such as "light blue" comes
  // out whole. In "a green cell from" the end is found at 7, which leaves 5 letters.
  return drawn.substr(2, drawn.find(" cell from") - 2);
}

// The names as typed, each after a blank.
std::string typed_names(const std::vector<std::string>& files) {
  std::string typed;
  for (const auto& file : files) typed += " " + file;
  return typed;
}

// The step is kept with the cell only; the lines of the problem's explanation come from explain().
void add(Problem& problem, const std::string& row, const std::string& column, AnswerKind kind,
         const std::string& value, const std::string& step) {
  problem.cells.push_back({row, column, kind, value, step});
}

// Goes down two levels below the root, two more blanks for each, which is as deep as usercat's
// directories and their files. The engine's notes come last.
void explain(Problem& problem, const study::DirectoryRun& run) {
  problem.explanation.push_back(run.root.name + ": " + run.root.drawn);
  for (const auto& child : run.root.children) {
    problem.explanation.push_back("  " + child.name + ": " + child.drawn);
    for (const auto& file : child.children)
      problem.explanation.push_back("    " + file.name + ": " + file.drawn);
  }
  for (const auto& note : run.notes) problem.explanation.push_back(note);
}

// Counts from 1 for the student. The number also keeps two rows apart when the same name was drawn
// twice.
std::string file_row(size_t index, const std::string& name) {
  return "file " + n(static_cast<long long>(index) + 1) + " (" + name + ")";
}

// flatcat: cell i at (150 + 40 (i mod 10), 200 + 40 (i div 10)) in colour
// i mod 9 of its list.
std::vector<std::string> flatcat_values(int count, const std::vector<size_t>& asked, int shift,
                                        int per_row, bool screen_colours) {
  // Colour numbers as study::colour_name() takes them, in the order in which the rule text of
  // make_flatcat() names the colours.
  static const int colours[] = {2, 5, 1, 3, 4, 6, 8, 7, 9};
  // A shift of 1 gives the directory slot 0 and moves every file on by one, so there is one cell
  // more.
  const int drawn = count + shift;
  // Cells, circles and rows, then colour, x and y for each asked file: the order in which
  // make_flatcat() adds its cells. The division rounds up, so 10 cells make 1 row and 11 make 2.
  std::vector<std::string> values = {n(drawn), n(drawn), n((drawn + per_row - 1) / per_row)};
  for (size_t i : asked) {
    // File 9 (from 0) belongs in slot 9, at (510, 200) in the first colour again. With a shift of
    // 1 it lands in slot 10, at (150, 240) in the second colour.
    const long long slot = static_cast<long long>(i) + shift;
    // The screen's order runs from 1 to 15 and then starts over, leaving out 0.
    values.push_back(study::colour_name(screen_colours ? 1 + slot % 15 : colours[slot % 9]));
    values.push_back(n(150 + 40 * (slot % per_row)));
    values.push_back(n(200 + 40 * (slot / per_row)));
  }
  return values;
}

// Cell colours and places are read from the engine's record of the run; flatcat_values() serves
// only the mistakes.
Problem make_flatcat(const std::string& topic, Random& random) {
  const auto files = draw_names(random, random.between(3, 14));
  const auto run = study::run_flatcat(files);
  const int count = static_cast<int>(files.size());
  Problem problem;
  problem.topic = topic;
  const std::string typed = typed_names(files);
  problem.given = {
      "Rule (flatcat): a cell per name, ten to a row, from (150, 200), 30 pixels "
      "wide and 40 apart, rows 40 apart, in the colours green, magenta, blue, "
      "cyan, red, brown, dark grey, light grey, light blue over again; a line "
      "down from each cell to its file's circle.",
      "Typed: " + n(count) + " names:" + typed};
  const std::string counted = n(count) + " names typed, a cell and a circle for each";
  add(problem, "the picture", "cells", AnswerKind::whole, n(count), counted);
  add(problem, "the picture", "circles", AnswerKind::whole, n(count), counted);
  add(problem, "the picture", "rows of cells", AnswerKind::whole, n((count + 9) / 10),
      n(count) + " cells, ten to a row");
  // At least three files are drawn, so the first and the last are different ones. Past ten files
  // the last also tests the wrap to a second row.
  const std::vector<size_t> asked = {0, files.size() - 1};
  for (size_t i : asked) {
    const std::string& drawn = run.root.children[i].drawn;
    const std::string row = file_row(i, files[i]);
    add(problem, row, "colour", AnswerKind::name, cell_colour(drawn), drawn);
    add(problem, row, "cell's left x", AnswerKind::whole, coordinate(drawn, "from ", false), drawn);
    add(problem, row, "cell's top y", AnswerKind::whole, coordinate(drawn, "from ", true), drawn);
  }
  explain(problem, run);
  // A per_row of 1000 is more than any count drawn here, so nothing wraps: the rows become 1 and
  // each y stays 200.
  problem.wrong_rules = {
      {"the directory counted as a file", flatcat_values(count, asked, 1, 10, false)},
      {"the cells not wrapped at ten to a row", flatcat_values(count, asked, 0, 1000, false)},
      {"the colours taken in the screen's order (blue, green, cyan, ...)",
       flatcat_values(count, asked, 0, 10, true)}};
  return problem;
}

// usercat: directory i's file row starts at 150 + 150 i, files 40 apart; a
// file cell reaching x = 640 is cut off.
std::vector<std::string> usercat_values(const std::vector<study::UserDirectory>& dirs,
                                        bool dirs_as_files, bool under_own, bool no_gap) {
  // start is the x of the next directory's file row, carried along the loop because without gaps
  // it depends on the files before it.
  long long files = 0, cut = 0, start = 150;
  std::vector<std::string> starts;
  for (size_t i = 0; i < dirs.size(); i++) {
    // The directory cells begin at 250 and are 50 wide, so a row placed under its own directory
    // starts at 250 + 50 i.
    const long long own = under_own ? 250 + 50 * static_cast<long long>(i) : start;
    starts.push_back(n(own));
    const auto count = static_cast<long long>(dirs[i].files.size());
    // Adds 1 for each file cell whose right edge reaches 640. By the right rule directory 3 (from
    // 0) starts at 600, so already its first cell ends at 640 and counts as cut.
    for (long long j = 0; j < count; j++) cut += own + 40 * j + 40 >= 640;
    files += count;
    // Without gaps, rows of 3 and 2 files start at 150 and 270, and the next at 350; by the right
    // rule these are 150, 300 and 450.
    start += no_gap ? 40 * count : 150;
  }
  // This mistake raises the file cells and circles alone; the starts and the cut cells stay as
  // they are.
  const long long extra = dirs_as_files ? static_cast<long long>(dirs.size()) : 0;
  std::vector<std::string> values = {n(static_cast<long long>(dirs.size())), n(files + extra),
                                     n(files + extra), n(cut)};
  values.insert(values.end(), starts.begin(), starts.end());
  return values;
}

// Builds the directories and the typed line in the same loop, so what the student reads is what
// the engine is run on.
Problem make_usercat(const std::string& topic, Random& random) {
  std::vector<study::UserDirectory> dirs;
  std::string typed;
  // Taking from the front of a shuffled copy gives each directory a different name, where repeated
  // picks could give one twice.
  std::vector<std::string> left = users;
  random.shuffle(left);
  const int count = random.between(2, 4);
  for (int i = 0; i < count; i++) {
    dirs.push_back({left[static_cast<size_t>(i)], draw_names(random, random.between(1, 3))});
    typed += "; " + dirs.back().name + " with" + typed_names(dirs.back().files);
  }
  const auto run = study::run_usercat(dirs);
  Problem problem;
  problem.topic = topic;
  problem.given = {
      "Rule (usercat): directory cells 50 wide from (250, 200); directory i's row of "
      "file cells (from 0) starts at x = 150 + 150 i, y = 250, cells 40 wide and "
      "40 apart, in its directory's colour; a cell reaching x = 640 is cut off.",
      "Typed: " + n(count) + " directories" + typed};
  // The files and the cut cells are counted from the engine's record. The cut is recognised by the
  // wording of its text, so that phrase must stay the same as the engine's.
  long long files = 0, cut = 0;
  for (const auto& dir : run.root.children)
    for (const auto& file : dir.children) {
      files++;
      cut += file.drawn.find("past the screen's right edge") != std::string::npos;
    }
  const std::string counted = n(files) + " file names typed, a cell and a circle for each";
  add(problem, "the picture", "directory cells", AnswerKind::whole, n(count),
      n(count) + " directories typed");
  add(problem, "the picture", "file cells", AnswerKind::whole, n(files), counted);
  add(problem, "the picture", "circles", AnswerKind::whole, n(files), counted);
  add(problem, "the picture", "file cells cut off at the right", AnswerKind::whole, n(cut),
      n(cut) + " file cells reach x = 640");
  // One cell per directory, after the four counts, in the same order as the starts at the end of
  // usercat_values().
  for (const auto& dir : run.root.children)
    add(problem, "directory " + dir.name, "first file cell's left x", AnswerKind::whole,
        coordinate(dir.drawn, "first file cell at ", false), dir.drawn);
  explain(problem, run);
  problem.wrong_rules = {
      {"the directories counted as files", usercat_values(dirs, true, false, false)},
      {"each file row started under its own directory", usercat_values(dirs, false, true, false)},
      {"the file rows laid out with no gap between them",
       usercat_values(dirs, false, false, true)}};
  return problem;
}

// roottree: the width cut into `slots` equal slots, file i's circle in
// slot `first` + i, at its middle or its left edge.
std::vector<std::string> roottree_values(int files, int circles, int slots, int first,
                                         bool at_middle) {
  // The division drops the remainder, so the slots may not fill the width: 3 slots are 213 wide
  // and leave one pixel over.
  const long long slot = 640 / slots;
  std::vector<std::string> values = {n(circles), n(slot)};
  // For 3 files in 3 slots the centres are 106, 319 and 532, as half of 213 is cut to 106. With
  // the root counted there are 4 slots of 160 and the files start in the second: 240, 400 and 560.
  for (int i = 0; i < files; i++)
    values.push_back(n((first + i) * slot + (at_middle ? slot / 2 : 0)));
  return values;
}

// The circles' places come from the engine's record, but the slot width is worked out here.
Problem make_roottree(const std::string& topic, Random& random) {
  const std::string root = random.pick(roots);
  const auto files = draw_names(random, random.between(2, 6));
  const auto run = study::run_roottree(root, files);
  const int count = static_cast<int>(files.size());
  Problem problem;
  problem.topic = topic;
  const std::string typed = typed_names(files);
  problem.given = {
      "Rule (roottree): the root's box at (200, 200); the 640 pixels of the width "
      "cut into one equal slot per file (whole pixels), the file's circle in the "
      "middle of its slot (whole pixels), at y = 350.",
      "Typed: root " + root + ", " + n(count) + " files:" + typed};
  add(problem, "the picture", "circles", AnswerKind::whole, n(count),
      n(count) + " files typed, a circle for each; the root is the box");
  // At least two files are drawn, so the division never meets a zero count.
  const long long slot = 640 / count;
  add(problem, "the picture", "slot width", AnswerKind::whole, n(slot),
      "640 / " + n(count) + " = " + n(slot) + " pixels, cut to a whole number");
  for (size_t i = 0; i < files.size(); i++) {
    const std::string& drawn = run.root.children[i].drawn;
    add(problem, file_row(i, files[i]), "circle's centre x", AnswerKind::whole,
        coordinate(drawn, "radius 25 at ", false), drawn);
  }
  explain(problem, run);
  // The first and third mistakes both cut the width into count + 1 slots. The first leaves slot 0
  // to the root and counts its circle; the third starts the files in slot 0 and leaves the last
  // slot empty.
  problem.wrong_rules = {
      {"the root counted as a file", roottree_values(count, count + 1, count + 1, 1, true)},
      {"the circles at the slots' left edges", roottree_values(count, count, count, 0, false)},
      {"the width cut into one slot more than the files",
       roottree_values(count, count, count + 1, 0, true)}};
  return problem;
}

}  // namespace

// Unlike topics that share one make, each diagram has its own, so the topic name passed in serves
// only as the problem's label.
void add_program_directory_topics(std::vector<Topic>& list) {
  list.push_back({"flatcat", "flatcat's cells of a single-level directory", make_flatcat});
  list.push_back({"usercat", "usercat's rows of a two-level directory", make_usercat});
  list.push_back({"roottree", "roottree's circles of a rooted directory", make_roottree});
}

}  // namespace practice

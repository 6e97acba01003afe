// generate_diagrams.cpp: cases of the three directory diagrams. They draw
// headless: the screen goes to screen.png, and every graphics call to trace,
// which is what the cases compare.
#include "grading/cases/generate.h"
#include "study/programs/description.h"

namespace {

// Each of the three programs gets a copy of this map as its environment, so the program and a
// student's version both run with the same two settings.
const std::map<std::string, std::string> headless = {{"OSDEMO_SCREEN", "png:screen.png"},
                                                     {"OSDEMO_TRACE", "trace"}};

// The most a field of the program takes, as its description says.
int most(const char* program, const char* role) {
  // The limits are read from the description each time, so a changed limit moves the drawn counts,
  // the name lengths and the class summaries together.
  return study::description_of(program)->field(role).high;
}
// "past" is added to the limit before it becomes text: with a limit of 8, past = 1 gives "9", the
// shortest length that no longer fits.
std::string most_text(const char* program, const char* role, int past = 0) {
  return std::to_string(most(program, role) + past);
}

// Both bounds are included, so passing the same number twice gives a name of exactly that length;
// the limit cases rely on this. Names hold only small letters and digits, never a space, so each
// stays one word on its line. Nothing keeps two names of a case from being equal.
std::string random_name(int shortest, int longest, Random& random) {
  std::string name;
  // The length is drawn once, in the loop's first part, and then counted down.
  for (int length = random.between(shortest, longest); length > 0; length--)
    name +=
        static_cast<char>(random.chance(80) ? random.between('a', 'z') : random.between('0', '9'));
  return name;
}

// Arguments, files and links stay empty: a diagram's whole input is its answers.
Case with_answers(std::vector<Answer> answers, std::string what) {
  Case result;
  result.answers = std::move(answers);
  result.description = std::move(what);
  return result;
}

// Counts are marked numeric, which lets not_a_number pick them for spoiling.
Answer number(int value) {
  return {std::to_string(value), true};
}
// Names are not marked numeric, even when random_name happens to draw digits alone, so a spoiled
// case leaves them as they are.
Answer word(std::string text) {
  return {std::move(text), false};
}

// flatcat: the count, then each file name.
Case flat(int files, int longest, std::string what, Random& random) {
  // The count is answers[0] and the first file name answers[1]; the makers below that replace one
  // answer rely on these places. Two files give three answers, such as 2, ab, c; zero files give
  // the count alone.
  std::vector<Answer> answers = {number(files)};
  for (int i = 0; i < files; i++) answers.push_back(word(random_name(1, longest, random)));
  return with_answers(answers, what + ": " + std::to_string(files) + " files");
}

Case flat_typical(Random& random) {
  return flat(random.between(2, 12), 3, "typical", random);
}
Case flat_one(Random& random) {
  return flat(1, 3, "one file", random);
}
// Exactly the limit, the largest count that is still accepted; flat_too_many starts one above it.
Case flat_capacity(Random& random) {
  return flat(most("flatcat", "count"), 3, "as many files as fit", random);
}
Case flat_long_names(Random& random) {
  const int longest = most("flatcat", "name");
  auto result = flat(random.between(2, 4), longest,
                     "names up to " + std::to_string(longest) + " characters", random);
  // The names from flat have random lengths and may all fall short of the limit, so the first is
  // drawn again at exactly the longest length. There are at least two files, so answers[1] exists.
  result.answers[1] = word(random_name(longest, longest, random));
  return result;
}
Case flat_zero(Random& random) {
  return flat(0, 3, "no files", random);
}
Case flat_too_many(Random& random) {
  // The count, 1 to 20 over the limit, is the whole input; no names follow it.
  return with_answers({number(most("flatcat", "count") + random.between(1, 20))},
                      "more files than the table holds");
}
// This has a maker of its own because the outcome differs: here the count stays 0, while the
// shared not-a-number class promises status 1. The file names stay in the input after the word,
// and the description passed to flat is overwritten.
Case flat_not_a_number(Random& random) {
  auto result = flat(random.between(1, 4), 3, "typical", random);
  result.answers[0] = word(random.pick(std::vector<std::string>{"x", "ten", "abc"}));
  result.description = "the count is the word \"" + result.answers[0].text + "\"";
  return result;
}

// usercat: the count of directories, then each one's name, count and files.
Case two_level(std::vector<int> files, int longest, std::string what, Random& random) {
  // The answers are flattened directory by directory. Counts {2, 0} give 2, name, 2, file, file,
  // name, 0. The first directory's name is therefore answers[1], and its count answers[2].
  std::vector<Answer> answers = {number(files.size())};
  for (int count : files) {
    answers.push_back(word(random_name(1, longest, random)));
    answers.push_back(number(count));
    for (int j = 0; j < count; j++) answers.push_back(word(random_name(1, longest, random)));
  }
  return with_answers(answers, what + ": files per directory " + numbers_text(files));
}

// Every count is at least 1, so an empty directory appears only where a maker sets one. The
// parameter "most" hides the function of that name inside this body.
std::vector<int> file_counts(int directories, int most, Random& random) {
  std::vector<int> counts;
  for (int i = 0; i < directories; i++) counts.push_back(random.between(1, most));
  return counts;
}

Case user_typical(Random& random) {
  return two_level(file_counts(random.between(2, 3), 3, random), 3, "typical", random);
}
Case user_one(Random& random) {
  return two_level({1}, 3, "one directory with one file", random);
}
Case user_capacity(Random& random) {
  // The parentheses matter: they make "count" copies of "files", so limits of 3 and 5 would give
  // {5, 5, 5}, where braces would give {3, 5}.
  return two_level(std::vector<int>(most("usercat", "count"), most("usercat", "files")), 3,
                   "as many directories and files as fit", random);
}
Case user_long_names(Random& random) {
  const int longest = most("usercat", "directory");
  // The limit of the directory field bounds the file names here too, since two_level takes one
  // longest length for both.
  return two_level(file_counts(2, 2, random), longest,
                   "names up to " + std::to_string(longest) + " characters", random);
}
Case user_empty(Random& random) {
  auto counts = file_counts(random.between(2, 3), 3, random);
  // Exactly one directory becomes empty, because file_counts gives none of them 0. The upper bound
  // is size - 1 because between includes both ends.
  counts[random.between(0, static_cast<int>(counts.size()) - 1)] = 0;
  return two_level(counts, 3, "a directory without files", random);
}
Case user_too_many(Random& random) {
  // Two limits can be passed, and each case tries one: too many directories, or a single directory
  // with too many files. In both, the input stops at the count to be refused.
  if (random.chance(50))
    return with_answers({number(most("usercat", "count") + random.between(1, 10))},
                        "more directories than fit");
  return with_answers(
      {number(1), word("dos"), number(most("usercat", "files") + random.between(1, 10))},
      "more files in a directory than fit");
}

// roottree: the root's name, the count, the files.
Case rooted(int files, int longest, std::string what, Random& random) {
  // The root's name comes first, so the count is answers[1] and the first file answers[2], one
  // place later than in flat. The root's length follows its own limit; "longest" bounds only the
  // file names.
  std::vector<Answer> answers = {word(random_name(1, most("roottree", "root"), random)),
                                 number(files)};
  for (int i = 0; i < files; i++) answers.push_back(word(random_name(1, longest, random)));
  return with_answers(answers, what + ": " + std::to_string(files) + " files");
}

Case root_typical(Random& random) {
  return rooted(random.between(2, 4), 5, "typical", random);
}
Case root_one(Random& random) {
  return rooted(1, 5, "one file", random);
}
Case root_capacity(Random& random) {
  return rooted(most("roottree", "count"), 5, "as many files as fit", random);
}
Case root_long_names(Random& random) {
  const int root = most("roottree", "root"), longest = most("roottree", "name");
  auto result = rooted(random.between(2, most("roottree", "count")), longest,
                       "names of the longest that fit", random);
  // Random lengths may miss the limits, so the root and the first file are redrawn at exactly
  // theirs. The count starts at 2, so answers[2] is there.
  result.answers[0] = word(random_name(root, root, random));
  result.answers[2] = word(random_name(longest, longest, random));
  return result;
}
Case root_zero(Random& random) {
  // With no files the answers are just the root's name and 0.
  return rooted(0, 5, "no files (status 1)", random);
}
Case root_too_many(Random& random) {
  // Unlike flat_too_many, this gives all the names that the excessive count announces.
  return rooted(most("roottree", "count") + random.between(1, 10), 5,
                "more files than fit (status 1)", random);
}

// A negative count, and names one character longer than the tables hold.
Case flat_negative(Random& random) {
  // The count runs from -1 to -20 and never reaches 0, which has a class of its own.
  const int count = -random.between(1, 20);
  return with_answers({number(count)}, "a count of " + std::to_string(count) + " files");
}
Case user_negative(Random& random) {
  const int count = -random.between(1, 20);
  return with_answers({number(count)}, "a count of " + std::to_string(count) + " directories");
}
Case root_negative(Random& random) {
  const int count = -random.between(1, 20);
  // The root's name must come before the count, or the negative number would be read as the name.
  return with_answers({word(random_name(1, most("roottree", "root"), random)), number(count)},
                      "a count of " + std::to_string(count) + " files");
}
Case flat_name_past_limit(Random& random) {
  // One over the limit is the shortest name that must be refused. Only the first name is that
  // long, and the answers after it stay in the input.
  const int past = most("flatcat", "name") + 1;
  auto result = flat(random.between(2, 4), 3,
                     "a name of " + std::to_string(past) + " characters (status 1)", random);
  result.answers[1] = word(random_name(past, past, random));
  return result;
}
Case user_name_past_limit(Random& random) {
  const int past = most("usercat", "directory") + 1;
  // One directory with one file is enough: only answers[1], the directory's name, is made too
  // long.
  auto result = two_level(
      {1}, 3, "a directory name of " + std::to_string(past) + " characters (status 1)", random);
  result.answers[1] = word(random_name(past, past, random));
  return result;
}
Case root_name_past_limit(Random& random) {
  const int past = most("roottree", "name") + 1;
  // At least one file is needed, because the name replaced below is the first file's, answers[2].
  auto result = rooted(random.between(1, most("roottree", "count")), 5,
                       "a file name of " + std::to_string(past) + " characters (status 1)", random);
  result.answers[2] = word(random_name(past, past, random));
  return result;
}

}  // namespace

// The assignments replace any entry already under these names. "headless" is copied here, so this
// must not be called before this file's globals are initialized.
void add_diagram_cases(std::map<std::string, ProgramCases>& programs) {
  programs["flatcat"] = {
      {
          {"typical", "a few short file names", flat_typical},
          {"one-file", "a single file", flat_one},
          {"capacity", most_text("flatcat", "count") + " files, five rows of cells", flat_capacity},
          {"long-names", "a name of " + most_text("flatcat", "name") + " characters",
           flat_long_names},
          {"zero-files", "a count of 0: nothing drawn", flat_zero},
          {"too-many", "a count over " + most_text("flatcat", "count") + " (status 1)",
           flat_too_many},
          {"not-a-number", "a word as the count: it stays 0", flat_not_a_number},
          {"end-of-input", "the answers end early (status 1)", end_of_input<flat_typical>},
          {"negative-count", "a negative count", flat_negative},
          {"name-past-limit",
           "a name of " + most_text("flatcat", "name", 1) + " characters (status 1)",
           flat_name_past_limit},
      },
      headless};
  // The shared number spoiler fits here: a two_level case has several numeric answers, the count
  // of directories and one count per directory, and any of them may become the word.
  programs["usercat"] = {
      {
          {"typical", "two or three directories with a few files", user_typical},
          {"one-file", "one directory with one file", user_one},
          {"capacity",
           most_text("usercat", "count") + " directories of " + most_text("usercat", "files") +
               " files",
           user_capacity},
          {"long-names", "names of " + most_text("usercat", "directory") + " characters",
           user_long_names},
          {"empty-directory", "a directory without files", user_empty},
          {"too-many", "a count over " + most_text("usercat", "count") + " (status 1)",
           user_too_many},
          {"not-a-number", "a word where a count is asked", spoiled_number<user_typical>},
          {"end-of-input", "the answers end early (status 1)", end_of_input<user_typical>},
          {"negative-count", "a negative count", user_negative},
          {"name-past-limit",
           "a directory name of " + most_text("usercat", "directory", 1) + " characters (status 1)",
           user_name_past_limit},
      },
      headless};
  // Here a count of 0 ends with status 1, while flatcat accepts it and draws nothing.
  programs["roottree"] = {
      {
          {"typical", "a root with a few files", root_typical},
          {"one-file", "a single file", root_one},
          {"capacity", most_text("roottree", "count") + " files", root_capacity},
          {"long-names",
           "a root name of " + most_text("roottree", "root") + " and a file name of " +
               most_text("roottree", "name") + " characters",
           root_long_names},
          {"zero-files", "a count of 0 (status 1)", root_zero},
          {"too-many", "a count over " + most_text("roottree", "count") + " (status 1)",
           root_too_many},
          {"not-a-number", "a word where the count is asked (status 1)",
           spoiled_number<root_typical>},
          {"end-of-input", "the answers end early (status 1)", end_of_input<root_typical>},
          {"negative-count", "a negative count", root_negative},
          {"name-past-limit",
           "a file name of " + most_text("roottree", "name", 1) + " characters (status 1)",
           root_name_past_limit},
      },
      headless};
}

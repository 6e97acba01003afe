// generate_diagrams.cpp: cases of the three directory diagrams. They draw
// headless: the screen goes to screen.png, and every graphics call to trace,
// which is what the cases compare.
#include "grading/cases/generate.h"

namespace {

const std::map<std::string, std::string> headless = {{"OSDEMO_SCREEN", "png:screen.png"},
                                                     {"OSDEMO_TRACE", "trace"}};

std::string random_name(int shortest, int longest, Random& random) {
  std::string name;
  for (int length = random.between(shortest, longest); length > 0; length--)
    name +=
        static_cast<char>(random.chance(80) ? random.between('a', 'z') : random.between('0', '9'));
  return name;
}

Case with_answers(std::vector<Answer> answers, std::string what) {
  Case result;
  result.answers = std::move(answers);
  result.description = std::move(what);
  return result;
}

Answer number(int value) {
  return {std::to_string(value), true};
}
Answer word(std::string text) {
  return {std::move(text), false};
}

// flatcat: the count, then each file name (49 characters fit).
Case flat(int files, int longest, std::string what, Random& random) {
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
Case flat_capacity(Random& random) {
  return flat(50, 3, "as many files as fit", random);
}
Case flat_long_names(Random& random) {
  auto result = flat(random.between(2, 4), 49, "names up to 49 characters", random);
  result.answers[1] = word(random_name(49, 49, random));
  return result;
}
Case flat_zero(Random& random) {
  return flat(0, 3, "no files", random);
}
Case flat_too_many(Random& random) {
  return with_answers({number(50 + random.between(1, 20))}, "more files than the table holds");
}
Case flat_not_a_number(Random& random) {
  auto result = flat(random.between(1, 4), 3, "typical", random);
  result.answers[0] = word(random.pick(std::vector<std::string>{"x", "ten", "abc"}));
  result.description = "the count is the word \"" + result.answers[0].text + "\"";
  return result;
}

// usercat: the count of directories, then each one's name, count and files
// (9 characters to a name, 10 directories, 10 files in each).
Case two_level(std::vector<int> files, int longest, std::string what, Random& random) {
  std::vector<Answer> answers = {number(files.size())};
  for (int count : files) {
    answers.push_back(word(random_name(1, longest, random)));
    answers.push_back(number(count));
    for (int j = 0; j < count; j++) answers.push_back(word(random_name(1, longest, random)));
  }
  return with_answers(answers, what + ": files per directory " + numbers_text(files));
}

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
  return two_level(std::vector<int>(10, 10), 3, "as many directories and files as fit", random);
}
Case user_long_names(Random& random) {
  return two_level(file_counts(2, 2, random), 9, "names up to 9 characters", random);
}
Case user_empty(Random& random) {
  auto counts = file_counts(random.between(2, 3), 3, random);
  counts[random.between(0, static_cast<int>(counts.size()) - 1)] = 0;
  return two_level(counts, 3, "a directory without files", random);
}
Case user_too_many(Random& random) {
  if (random.chance(50))
    return with_answers({number(10 + random.between(1, 10))}, "more directories than fit");
  return with_answers({number(1), word("dos"), number(10 + random.between(1, 10))},
                      "more files in a directory than fit");
}

// roottree: the root's name (4 characters), the count (1 to 5), the files (19).
Case rooted(int files, int longest, std::string what, Random& random) {
  std::vector<Answer> answers = {word(random_name(1, 4, random)), number(files)};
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
  return rooted(5, 5, "as many files as fit", random);
}
Case root_long_names(Random& random) {
  auto result = rooted(random.between(2, 5), 19, "names of the longest that fit", random);
  result.answers[0] = word(random_name(4, 4, random));
  result.answers[2] = word(random_name(19, 19, random));
  return result;
}
Case root_zero(Random& random) {
  return rooted(0, 5, "no files (status 1)", random);
}
Case root_too_many(Random& random) {
  return rooted(5 + random.between(1, 10), 5, "more files than fit (status 1)", random);
}

// A negative count, and names one character longer than the tables hold.
Case flat_negative(Random& random) {
  const int count = -random.between(1, 20);
  return with_answers({number(count)}, "a count of " + std::to_string(count) + " files");
}
Case user_negative(Random& random) {
  const int count = -random.between(1, 20);
  return with_answers({number(count)}, "a count of " + std::to_string(count) + " directories");
}
Case root_negative(Random& random) {
  const int count = -random.between(1, 20);
  return with_answers({word(random_name(1, 4, random)), number(count)},
                      "a count of " + std::to_string(count) + " files");
}
Case flat_name_past_limit(Random& random) {
  auto result = flat(random.between(2, 4), 3, "a name of 50 characters (status 1)", random);
  result.answers[1] = word(random_name(50, 50, random));
  return result;
}
Case user_name_past_limit(Random& random) {
  auto result = two_level({1}, 3, "a directory name of 10 characters (status 1)", random);
  result.answers[1] = word(random_name(10, 10, random));
  return result;
}
Case root_name_past_limit(Random& random) {
  auto result = rooted(random.between(1, 5), 5, "a file name of 20 characters (status 1)", random);
  result.answers[2] = word(random_name(20, 20, random));
  return result;
}

}  // namespace

void add_diagram_cases(std::map<std::string, ProgramCases>& programs) {
  programs["flatcat"] = {
      {
          {"typical", "a few short file names", flat_typical},
          {"one-file", "a single file", flat_one},
          {"capacity", "50 files, five rows of cells", flat_capacity},
          {"long-names", "a name of 49 characters", flat_long_names},
          {"zero-files", "a count of 0: nothing drawn", flat_zero},
          {"too-many", "a count over 50 (status 1)", flat_too_many},
          {"not-a-number", "a word as the count: it stays 0", flat_not_a_number},
          {"end-of-input", "the answers end early (status 1)", end_of_input<flat_typical>},
          {"negative-count", "a negative count", flat_negative},
          {"name-past-limit", "a name of 50 characters (status 1)", flat_name_past_limit},
      },
      headless};
  programs["usercat"] = {
      {
          {"typical", "two or three directories with a few files", user_typical},
          {"one-file", "one directory with one file", user_one},
          {"capacity", "10 directories of 10 files", user_capacity},
          {"long-names", "names of 9 characters", user_long_names},
          {"empty-directory", "a directory without files", user_empty},
          {"too-many", "a count over 10 (status 1)", user_too_many},
          {"not-a-number", "a word where a count is asked", spoiled_number<user_typical>},
          {"end-of-input", "the answers end early (status 1)", end_of_input<user_typical>},
          {"negative-count", "a negative count", user_negative},
          {"name-past-limit", "a directory name of 10 characters (status 1)", user_name_past_limit},
      },
      headless};
  programs["roottree"] = {
      {
          {"typical", "a root with a few files", root_typical},
          {"one-file", "a single file", root_one},
          {"capacity", "5 files", root_capacity},
          {"long-names", "a root name of 4 and a file name of 19 characters", root_long_names},
          {"zero-files", "a count of 0 (status 1)", root_zero},
          {"too-many", "a count over 5 (status 1)", root_too_many},
          {"not-a-number", "a word where the count is asked (status 1)",
           spoiled_number<root_typical>},
          {"end-of-input", "the answers end early (status 1)", end_of_input<root_typical>},
          {"negative-count", "a negative count", root_negative},
          {"name-past-limit", "a file name of 20 characters (status 1)", root_name_past_limit},
      },
      headless};
}

// generate_files.cpp: cases of the three file utilities. The input file is
// input.txt in the working directory; the copiers write copy.txt.
#include "grading/cases/generate.h"
#include "study/programs/description.h"

namespace {

// These names serve both as what the program is told and as keys of Case::files, so the two must
// stay the same.
const std::string source = "input.txt";
const std::string destination = "copy.txt";

// Words and spaces, "lines" lines, each ending with "line_end".
std::string random_text(int lines, const std::string& line_end, Random& random) {
  static const std::vector<std::string> words = {"the", "kernel", "page", "frame", "Disk",
                                                 "a",   "file",   "CPU",  "of",    "process",
                                                 "7",   "queue",  "x-y",  "Time",  "it's"};
  std::string text;
  for (int i = 0; i < lines; i++) {
    // A count of 0 leaves an empty line. The space goes before each word but the first, so no line
    // begins or ends with one.
    const int count = random.between(0, 9);
    for (int w = 0; w < count; w++) text += (w ? " " : "") + random.pick(words);
    text += line_end;
  }
  return text;
}

// What sets the utilities' dialogues apart.
enum class Utility { texttaly, dupask, dupargs };

// dupargs gets both names as arguments and no answers, dupask gets both as answers, and texttaly
// is asked for the source only, so "to" goes unused there. The names are not marked numeric, so
// these programs have no not-a-number class.
Case with_names(Utility utility, const std::string& from, const std::string& to) {
  Case result;
  if (utility == Utility::dupargs) {
    result.args = {from, to};
  } else {
    result.answers.push_back({from, false});
    if (utility == Utility::dupask) result.answers.push_back({to, false});
  }
  return result;
}

Case with_input(Utility utility, std::string bytes, std::string what) {
  Case result = with_names(utility, source, destination);
  // The size must be read before the bytes are moved into the file map on the next line.
  result.description = what + " (" + std::to_string(bytes.size()) + " bytes)";
  result.files[source] = std::move(bytes);
  return result;
}

// The utility is a template parameter because a Maker is a plain function pointer that takes only
// the random source.
template <Utility utility>
Case typical(Random& random) {
  return with_input(utility, random_text(random.between(1, 12), "\n", random), "a short text");
}

template <Utility utility>
Case empty_file(Random&) {
  // The file is created with no bytes in it, unlike missing_file, which creates none.
  return with_input(utility, "", "an empty file");
}

template <Utility utility>
Case no_final_line_end(Random& random) {
  // random_text ends with a line end, so the added words form a last line of their own, without
  // one.
  auto text = random_text(random.between(1, 6), "\n", random) + "last words";
  return with_input(utility, text, "a text whose last line has no line end");
}

template <Utility utility>
Case crlf(Random& random) {
  return with_input(utility, random_text(random.between(1, 12), "\r\n", random),
                    "a text with CR LF line ends");
}

template <Utility utility>
Case ctrl_z(Random& random) {
  // Byte 26 stands at the start of a line with text after it, so a program that takes it for the
  // end of the file loses the rest and differs.
  auto text = random_text(random.between(1, 5), "\n", random) + "\x1a";
  text += random_text(random.between(1, 5), "\n", random);
  return with_input(utility, text, "a byte 26 (Ctrl-Z) in the middle");
}

template <Utility utility>
Case all_bytes(Random& random) {
  std::vector<char> bytes;
  // Byte 26 is held back from the shuffle and added last: 255 shuffled bytes and this one make
  // 256. A reader that stops at byte 26 thus still meets all the others.
  for (int value = 0; value < 256; value++)
    if (value != 26) bytes.push_back(static_cast<char>(value));
  random.shuffle(bytes);
  bytes.push_back('\x1a');
  // Building the string from iterators keeps the zero byte, which would end a C string early.
  return with_input(utility, std::string(bytes.begin(), bytes.end()),
                    "every byte 0 to 255 in random order, byte 26 last");
}

template <Utility utility>
Case long_lines(Random& random) {
  std::string text;
  for (int i = random.between(1, 3); i > 0; i--) {
    // One to three lines of 5000 to 20000 characters, each with its line end, make a file of 5001
    // to 60003 bytes.
    const int length = random.between(5000, 20000);
    for (int c = 0; c < length; c++)
      text += static_cast<char>(random.chance(15) ? ' ' : random.between('a', 'z'));
    text += "\n";
  }
  return with_input(utility, text, "lines of thousands of characters");
}

template <Utility utility>
Case missing_file(Random&) {
  // No file is added to the case, so the name leads nowhere.
  Case result = with_names(utility, "missing.txt", destination);
  result.description = "the source file does not exist (status 1)";
  return result;
}

template <Utility utility>
Case same_file(Random& random) {
  Case result = with_names(utility, source, source);
  result.files[source] = random_text(random.between(1, 5), "\n", random);
  result.description = "source and destination the same file (status 1)";
  return result;
}

// The same file under another name: the source must survive the copy.
enum class Alias { hard_link, symbolic_link, dot_slash };

template <Utility utility, Alias alias>
Case same_file_by_another_name(Random& random) {
  // The two link cases use copy.txt as the second name, while "./input.txt" reaches the source
  // without any link.
  const std::string other = alias == Alias::dot_slash ? "./" + source : destination;
  Case result = with_names(utility, source, other);
  result.files[source] = random_text(random.between(1, 5), "\n", random);
  if (alias != Alias::dot_slash)
    result.links.push_back({destination, source, alias == Alias::symbolic_link});
  result.description = std::string("the destination ") + other +
                       (alias == Alias::hard_link       ? " is a hard link to "
                        : alias == Alias::symbolic_link ? " is a symbolic link to "
                                                        : " names ") +
                       source + " (status 1)";
  return result;
}

template <Utility utility>
Case existing_destination(Random& random) {
  Case result = with_input(utility, random_text(random.between(1, 5), "\n", random),
                           "the destination exists and is replaced");
  // The old content is 22 bytes, while the new text can be as short as one line end, so a copy
  // that does not empty the file first may leave an old tail behind.
  result.files[destination] = "what was there before\n";
  return result;
}

// The characters a file name of the dialogue holds, as the description says.
int name_limit(Utility utility) {
  // Only the two programs that ask for names have this limit. dupargs would get dupask's, but
  // classes() lists no maker for it that calls this.
  return study::description_of(utility == Utility::texttaly ? "texttaly" : "dupask")
      ->field("source")
      .high;
}

template <Utility utility>
Case long_name(Random& random) {
  // With a limit of 20 the name would have 21 to 41 characters. No such file is created;
  // name_length covers a file that does exist.
  const std::string name(random.between(name_limit(utility) + 1, name_limit(utility) + 21), 'n');
  Case result = with_names(utility, name, destination);
  result.description = "a file name of " + std::to_string(name.size()) + " characters (status 1)";
  return result;
}

// A source named with exactly the characters a name holds, or one more.
template <Utility utility, int past>
Case name_length(Random& random) {
  const std::string name(name_limit(utility) + past, static_cast<char>(random.between('a', 'z')));
  Case result = with_names(utility, name, destination);
  // The source exists under its full name, so with past = 1 the length is the only reason to
  // refuse it.
  result.files[name] = random_text(random.between(1, 5), "\n", random);
  result.description =
      "a source named with " + std::to_string(name.size()) + " characters" +
      (past ? ", one more than a name holds (status 1)" : ", the most a name holds");
  return result;
}

Case wrong_arguments(Random& random) {
  Case result;
  // Every count but 2, the right one, up to 3. Three arguments are the source and then the
  // destination twice.
  const int count = random.pick(std::vector<int>{0, 1, 3});
  for (int i = 0; i < count; i++) result.args.push_back(i == 0 ? source : destination);
  // The source exists, so the number of arguments is all that is wrong.
  result.files[source] = "one line\n";
  result.description = std::to_string(count) + " arguments instead of 2 (status 2)";
  return result;
}

// The conditions below are plain ifs, so each maker named in them is compiled for all three
// utilities, even where it is not listed.
template <Utility utility>
std::vector<CaseClass> classes() {
  std::vector<CaseClass> list = {
      {"typical", "a short text", typical<utility>},
      {"empty-file", "an empty file", empty_file<utility>},
      {"no-final-line-end", "the last line has no line end", no_final_line_end<utility>},
      {"crlf", "CR LF line ends", crlf<utility>},
      {"ctrl-z", "a byte 26 (Ctrl-Z) inside the file", ctrl_z<utility>},
      {"all-bytes", "every byte value 0 to 255", all_bytes<utility>},
      {"long-lines", "lines of thousands of characters", long_lines<utility>},
      {"missing-file", "the file does not exist (status 1)", missing_file<utility>},
  };
  // texttaly writes no copy, so cases about a destination do not apply to it.
  if (utility != Utility::texttaly) {
    list.push_back({"same-file", "source and destination the same (status 1)", same_file<utility>});
    list.push_back(
        {"existing-destination", "the copy replaces a file", existing_destination<utility>});
  }
  // dupargs reads no answers, so it has no input to cut short; its counterpart is a wrong number
  // of arguments.
  if (utility == Utility::dupargs) {
    list.push_back({"wrong-arguments", "not exactly two file names (status 2)", wrong_arguments});
  } else {
    const std::string limit = std::to_string(name_limit(utility));
    const std::string past = std::to_string(name_limit(utility) + 1);
    list.push_back({"long-name", "a file name longer than " + limit + " characters (status 1)",
                    long_name<utility>});
    list.push_back(
        {"end-of-input", "the answers end early (status 1)", end_of_input<typical<utility>>});
    list.push_back(
        {"name-at-limit", "a source name of " + limit + " characters", name_length<utility, 0>});
    list.push_back({"name-past-limit", "a source name of " + past + " characters (status 1)",
                    name_length<utility, 1>});
  }
  // For the linked and dotted names, comparing the two names as text is not enough: they differ,
  // yet lead to one file.
  if (utility != Utility::texttaly) {
    list.push_back({"same-file-hard-link", "the destination a hard link to the source (status 1)",
                    same_file_by_another_name<utility, Alias::hard_link>});
    list.push_back({"same-file-symbolic-link",
                    "the destination a symbolic link to the source (status 1)",
                    same_file_by_another_name<utility, Alias::symbolic_link>});
    list.push_back({"same-file-dot-slash", "the source named again as ./input.txt (status 1)",
                    same_file_by_another_name<utility, Alias::dot_slash>});
  }
  return list;
}

}  // namespace

// The utility is fixed at compile time for each entry, and the environment is left empty. The
// makers use this file's global names, so they must run after those are initialized.
void add_file_cases(std::map<std::string, ProgramCases>& programs) {
  programs["texttaly"] = {classes<Utility::texttaly>(), {}};
  programs["dupask"] = {classes<Utility::dupask>(), {}};
  programs["dupargs"] = {classes<Utility::dupargs>(), {}};
}

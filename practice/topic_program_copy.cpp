// topic_program_copy.cpp: the copiers' bytes by their own rules: text mode
// drops each carriage return read and stops at a Ctrl-Z, and turns each
// line feed written into CR LF; dupask writes every character twice,
// dupargs once, and only when given exactly two names. A problem is a short
// source with its line ends shown; the student gives what is read and what
// the destination holds.
#include <algorithm>

#include "practice/topics.h"
#include "study/engines/fileutil/text_files.h"

namespace practice {
namespace {

// Ctrl-Z is character 26, and text mode takes it as the end of the file.
constexpr char ctrl_z = 26;

// No word holds a carriage return, line feed or Ctrl-Z, so these come only from where
// draw_source() puts them.
const std::vector<std::string> words = {"ab", "cat", "sat", "on", "a", "mat", "dog", "3", "x"};

// Lines of words, the first ending CR LF, the others CR LF, LF or a lone CR;
// sometimes a Ctrl-Z with a little text after it.
std::string draw_source(Random& random) {
  std::string text;
  const int lines = random.between(2, 4);
  for (int line = 0; line < lines; line++) {
    const int count = random.between(1, 3);
    for (int w = 0; w < count; w++) text += (w > 0 ? " " : "") + random.pick(words);
    // The first line takes 0 without a draw, which forces CR LF, so each source has a carriage
    // return and a line feed to count. For the others 0 to 4 gives CR LF, 5 to 7 a line feed, 8
    // and 9 a lone carriage return.
    const int end = line == 0 ? 0 : random.between(0, 9);
    text += end < 5 ? "\r\n" : end < 8 ? "\n" : "\r";
  }
  // The Ctrl-Z comes after all the lines and at least one word follows it, so a student who reads
  // past it gets a different character count.
  if (random.chance(40)) text += std::string(1, ctrl_z) + random.pick(words) + "\r\n";
  return text;
}

// How a copier is thought to work: the right rules, or one of them broken.
struct CopyRule {
  // Must stay the first field: wrong_rules() sets it by position with CopyRule right{...} and
  // leaves the others at their defaults, which are the right rules.
  int times = 1;          // writes of each character read
  bool two_names = true;  // copies only when given exactly two names
  bool stops_at_ctrl_z = true;
  bool drops_cr = true;  // a carriage return read is dropped
  bool adds_cr = true;   // a line feed written becomes CR LF
};

// characters and line_feeds are what is read from the source; bytes and carriage_returns are what
// the destination holds. All stay zero when nothing is copied.
struct CopyFigures {
  long long characters = 0, line_feeds = 0, bytes = 0, carriage_returns = 0;
  bool copies = true;
};

// Works the figures out by counting, without copying. For "ab", CR LF, "cat", LF, 8 bytes are
// stored with 1 carriage return and 2 line feeds: 7 characters are read, and 9 bytes with 2
// carriage returns written, or 18 and 4 when each character is written twice.
CopyFigures figures_of(const std::string& text, int names, const CopyRule& rule) {
  CopyFigures f;
  f.copies = names == 2 || !rule.two_names;
  if (!f.copies) return f;
  // With no Ctrl-Z, find gives npos and substr then takes the whole text, so that case needs no
  // test.
  const std::string read = rule.stops_at_ctrl_z ? text.substr(0, text.find(ctrl_z)) : text;
  const long long crs = std::count(read.begin(), read.end(), '\r');
  f.line_feeds = std::count(read.begin(), read.end(), '\n');
  f.characters = static_cast<long long>(read.size()) - (rule.drops_cr ? crs : 0);
  // Carriage returns come from two sources: those added before line feeds, and those read if they
  // are not dropped. Both are multiplied, as the added one is written again with each repeated
  // line feed.
  f.carriage_returns = ((rule.adds_cr ? f.line_feeds : 0) + (rule.drops_cr ? 0 : crs)) * rule.times;
  f.bytes = (f.characters + (rule.adds_cr ? f.line_feeds : 0)) * rule.times;
  return f;
}

// The order must be that of the cells in make(), since a value has no label here. The message
// strings must also match those in make() letter for letter.
std::vector<std::string> values_of(const CopyFigures& f, bool dupargs) {
  std::vector<std::string> values = {std::to_string(f.characters), std::to_string(f.line_feeds),
                                     std::to_string(f.bytes), std::to_string(f.carriage_returns)};
  if (dupargs) values.push_back(f.copies ? "success" : "invalid number of arguements");
  return values;
}

// Each mistake is the right rule with one part changed, run through figures_of() on the same text
// and names.
std::vector<WrongRule> wrong_rules(const std::string& text, int names, bool dupargs) {
  const CopyRule right{dupargs ? 1 : 2};
  std::vector<std::pair<std::string, CopyRule>> rules;
  // The working copy is set back to the right rule before each mistake; otherwise the broken parts
  // would pile up.
  CopyRule rule = right;
  rule.adds_cr = false;
  rules.push_back({"no carriage return added before a line feed written", rule});
  rule = right;
  rule.stops_at_ctrl_z = false;
  rules.push_back({"the Ctrl-Z end ignored, the rest of the file copied", rule});
  rule = right;
  rule.drops_cr = false;
  rules.push_back({"the carriage returns read and copied as characters", rule});
  rule = right;
  rule.times = dupargs ? 2 : 1;
  rules.push_back(
      {dupargs ? "every character written twice" : "every character written once", rule});
  // dupask is always given two names, so this mistake belongs to dupargs alone. It changes the
  // figures only when one or three names are typed.
  if (dupargs) {
    rule = right;
    rule.two_names = false;
    rules.push_back({"the number of names not checked", rule});
  }
  std::vector<WrongRule> wrong;
  for (const auto& [mistake, broken] : rules)
    wrong.push_back({mistake, values_of(figures_of(text, names, broken), dupargs)});
  return wrong;
}

// The source as stored, a line each, with what lies after a Ctrl-Z.
std::vector<std::string> shown_source(const std::string& text) {
  std::vector<std::string> shown;
  for (const auto& line : study::shown_lines(text, 10, 70)) shown.push_back("  " + line);
  const auto end = text.find(ctrl_z);
  // The Ctrl-Z itself is skipped by end + 1, and the tail gets its own label so that the student
  // can tell it from the text before the end mark.
  if (end != std::string::npos)
    for (const auto& line : study::shown_lines(text.substr(end + 1), 10, 70))
      shown.push_back("  (after the <^Z>) " + line);
  return shown;
}

// The name count matters only for dupargs; dupask asks for its two names, so its typed line is
// fixed.
std::vector<std::string> given_of(const std::string& name, const std::string& text, int names) {
  std::vector<std::string> given;
  if (name == "dupask") {
    given = {
        "Rule (dupask): text mode drops each carriage return read and ends the file at a "
        "Ctrl-Z; every character read is written twice; a line feed written becomes CR LF.",
        "Typed: source in.txt, destination out.txt."};
  } else {
    // Entry names - 1 has that many names, so names must be 1, 2 or 3, as make() draws it.
    const std::vector<std::string> lines = {"dupargs in.txt", "dupargs in.txt out.txt",
                                            "dupargs in.txt out.txt more.txt"};
    given = {
        "Rule (dupargs): exactly two names, or nothing is copied; text mode drops each "
        "carriage return read and ends the file at a Ctrl-Z; every character read is "
        "written once; a line feed written becomes CR LF.",
        "Command line: " + lines[static_cast<size_t>(names - 1)]};
  }
  given.push_back("in.txt as stored, <CR> <LF> <^Z> marking carriage return, line feed, Ctrl-Z:");
  for (const auto& line : shown_source(text)) given.push_back(line);
  return given;
}

// Gives one step for each of the first four cells, in their order: characters, line feeds, bytes,
// carriage returns. make() adds the fifth for dupargs.
std::vector<std::string> steps_of(const study::TextStream& stream, bool copies, bool twice) {
  // Here the stream was read from an empty text, so sums would only show zeros; the steps give the
  // reason instead.
  if (!copies)
    return {"not two names: nothing is read", "not two names: nothing is read",
            "not two names: out.txt is not written", "not two names: out.txt is not written"};
  const auto n = [](std::uint64_t v) { return std::to_string(v); };
  const std::string kept = n(stream.stored_bytes) + " bytes" +
                           (stream.ctrl_z ? " before the Ctrl-Z" : "") + " less " +
                           n(stream.carriage_returns) + " carriage returns";
  const std::string times = twice ? " x 2" : "";
  return {kept + " = " + n(stream.characters) + " characters",
          n(stream.line_feeds) + " line feeds" + (stream.ctrl_z ? " before the Ctrl-Z" : ""),
          "(" + n(stream.characters) + " characters + " + n(stream.line_feeds) +
              " carriage returns before the line feeds)" + times + " = " +
              n(study::copy_size(stream, twice)) + " bytes",
          n(stream.line_feeds) + " line feeds" + times + ", each written as CR LF"};
}

// The right values come from the study engine and the wrong ones from figures_of(), so a change to
// the copying rules has to be made in both.
Problem make(const std::string& name, Random& random) {
  const bool dupargs = name == "dupargs";
  const std::string text = draw_source(random);
  // dupask always has two names and makes no draw here. dupargs has two if the first draw
  // succeeds, else one or three.
  const int names = !dupargs || random.chance(75) ? 2 : random.chance(50) ? 1 : 3;
  // With the wrong number of names the engine reads an empty text, so every count is zero, as in
  // the early return of figures_of().
  const auto stream = study::read_text_stream(names == 2 ? text : "");
  const std::uint64_t times = dupargs ? 1 : 2;
  // The last value needs no count of the carriage returns read, since they are dropped: each line
  // feed written brings exactly one.
  std::vector<std::string> values = {std::to_string(stream.characters),
                                     std::to_string(stream.line_feeds),
                                     std::to_string(study::copy_size(stream, !dupargs)),
                                     std::to_string(stream.line_feeds * times)};
  auto steps = steps_of(stream, names == 2, !dupargs);
  // Values and steps must grow together, because the loop below takes both by the same index.
  if (dupargs) {
    values.push_back(names == 2 ? "success" : "invalid number of arguements");
    steps.push_back(names == 2 ? "two names: the copy is made and \"success\" written"
                               : std::to_string(names) + " name" + (names > 1 ? "s" : "") +
                                     ": \"invalid number of arguements\", nothing opened");
  }
  Problem problem;
  problem.topic = name;
  problem.given = given_of(name, text, names);
  const std::vector<std::pair<std::string, std::string>> asked = {{"in.txt", "characters read"},
                                                                  {"in.txt", "line feeds read"},
                                                                  {"out.txt", "bytes"},
                                                                  {"out.txt", "carriage returns"},
                                                                  {"the screen", "message"}};
  // dupask has four values and so stops before the screen's message; dupargs has five. Index 4 is
  // that message, the one answer that is text and not a number.
  for (size_t c = 0; c < values.size(); c++) {
    const AnswerKind kind = c == 4 ? AnswerKind::name : AnswerKind::whole;
    problem.cells.push_back({asked[c].first, asked[c].second, kind, values[c], steps[c]});
    problem.explanation.push_back(steps[c]);
  }
  problem.wrong_rules = wrong_rules(text, names, dupargs);
  return problem;
}

}  // namespace

// These names are compared in make() and given_of(), so a renamed topic must be changed there too.
void add_program_copy_topics(std::vector<Topic>& list) {
  list.push_back({"dupask", "dupask's copy of a text, every character twice", make});
  list.push_back({"dupargs", "dupargs's copy of a text and its message", make});
}

}  // namespace practice

// explain_files.cpp: texttaly, dupask and dupargs explained on the text the
// run read, its line ends and Ctrl-Z shown.
#include "study/engines/fileutil/text_files.h"
#include "study/explain/programs.h"

namespace study {

namespace {

// Explains the text programs from counts gathered while the source was read, without reading it
// again. explain_text_file works out the source, destination and outcome from the arguments or
// answers, then passes them to tallied for word counts or to copy for the two copiers. When the
// source is at hand, both start with describe_stream for the steps on stored bytes and dropped
// carriage returns, then add their figures and a JSON detail.
std::string n(std::uint64_t value) {
  return std::to_string(value);
}

constexpr std::size_t lines_shown = 5;

// The lines shown come from head, the start of the file, while the numbers come from the counts in
// stream.
void describe_stream(Explained& e, const std::string& name, const TextStream& stream,
                     const std::string& head) {
  e.steps.push_back("the first lines of " + name + " as stored:");
  for (const std::string& line : shown_lines(head, lines_shown, 70)) e.steps.push_back("| " + line);
  e.steps.push_back("text mode reads " + n(stream.stored_bytes) + " bytes" +
                    (stream.ctrl_z ? " up to the Ctrl-Z, where reading stops (" +
                                         n(stream.bytes_after) + " bytes after it are never read)"
                                   : ", the whole file") +
                    ", and drops its " + n(stream.carriage_returns) +
                    " carriage returns: " + n(stream.characters) + " characters");
}

Explained tallied(Explained e, const std::string& name, const TextStreamReader& source) {
  const TextStream& stream = source.stream();
  describe_stream(e, name, stream, source.head());
  TextCounts counts = tally(stream);
  e.figures.push_back("words " + n(counts.words) + " = " + n(stream.spaces) + " spaces + " +
                      n(counts.lines) + " line feeds: a word is counted at each of them");
  e.figures.push_back("lines " + n(counts.lines) + ": one at each line feed");
  e.figures.push_back("chars " + n(counts.chars) + ": the letters A-Z and a-z, nothing else");
  e.notes.push_back(
      "A textbook word count counts runs of characters between blanks; texttaly counts a word "
      "at every space and line feed, so two spaces in a row make two words, and a last line "
      "without a line feed adds no word and no line.");
  e.detail_key = "text";
  e.detail = {{"words", counts.words}, {"lines", counts.lines}, {"chars", counts.chars}};
  return e;
}

// Without a stored source the counts stay 0 and the steps and the size figure are left out, but
// the outcome and the JSON detail are still given.
Explained copy(Explained e, const std::string& source, const std::string& destination,
               const std::optional<TextStreamReader>& stored, bool twice,
               const std::string& outcome) {
  TextStream stream = stored ? stored->stream() : TextStream{};
  std::uint64_t written = 0;
  if (stored) {
    describe_stream(e, source, stream, stored->head());
    std::uint64_t line_feeds = stream.line_feeds;
    // Each line feed goes out as two bytes: 10 characters, 2 of them line feeds, make 12 bytes, or
    // 24 when written twice.
    written = copy_size(stream, twice);
    e.figures.push_back(n(written) + " bytes for " + destination + " = " + n(stream.characters) +
                        " characters" + (twice ? " written twice" : "") +
                        " + a carriage return before each of " + n(line_feeds * (twice ? 2 : 1)) +
                        " line feeds written");
  }
  // The size above is worked out from the source alone, so the JSON detail reports 0 bytes written
  // unless the run succeeded.
  if (outcome != "success" && outcome != "copied") written = 0;
  e.figures.push_back("outcome: " + outcome);
  e.detail_key = "copy";
  e.detail = {
      {"bytes_read", stream.stored_bytes}, {"bytes_written", written}, {"outcome", outcome}};
  return e;
}

}  // namespace

Explained explain_text_file(const RunFacts& facts, const ScanRecord& record,
                            const Answers& answers) {
  Explained e;
  e.program = facts.program;
  e.stopped = record.stop();
  bool dupargs = facts.program == "dupargs";
  // The count must be checked before facts.args[0] and facts.args[1] are used below.
  if (dupargs && facts.args.size() != 2)
    return copy(e, "", "", std::nullopt, false, "invalid number of arguments");
  std::string source = dupargs ? facts.args[0] : answers.word("source");
  std::string destination = facts.program == "texttaly" ? ""
                            : dupargs                   ? facts.args[1]
                                                        : answers.word("destination");
  auto file = facts.files.find(source);
  // A name absent from the map and a file that could not be read both become an empty value here.
  std::optional<TextStreamReader> stored = file == facts.files.end() ? std::nullopt : file->second;
  if (facts.program == "texttaly") {
    if (stored && !e.stopped) return tallied(e, source, *stored);
    e.steps.push_back(source + " could not be read");
    return e;
  }
  // A copier counts as done only with status 0 and no stop in the record.
  bool done = facts.status == 0 && !e.stopped;
  std::string outcome =
      dupargs ? (done ? "success" : "not success") : (done ? "copied" : "not copied");
  return copy(e, source, destination, stored, facts.program == "dupask", outcome);
}

}  // namespace study

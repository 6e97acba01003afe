/*
 * Holds every text kernel, on each path the machine supports, against plain byte-by-byte rules.
 * expect_rules runs one path's tally, its check for text that writing would leave unchanged, and
 * its four conversions on the same bytes. The tests differ mainly in the bytes they feed it: all
 * byte values, line ends around the lane borders, random texts and long runs. Separate tests cover
 * counters that pass 32 bits and the choice of a path through the environment.
 */
#include "textfile/vector/textfast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/text_references.h"

namespace {

using textfast::Path;

// The portable path is left out because callers run it unconditionally.
std::vector<Path> vector_paths() {
  std::vector<Path> paths;
  for (Path path : {Path::sse2, Path::avx2})
    if (textfast::supported(path)) paths.push_back(path);
  return paths;
}

// A line feed ends a word as well as a line, so it adds to both counts. Every space adds a word,
// so two spaces in a row count twice.
textfast::Counts counted(const std::string& bytes) {
  textfast::Counts counts;
  for (unsigned char c : bytes) {
    counts.words += c == ' ' || c == '\n';
    counts.lines += c == '\n';
    counts.letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    counts.returns += c == '\r';
  }
  return counts;
}

using Form = unsigned char* (*)(const unsigned char*, std::size_t, unsigned char*);

// The bytes stand between a carriage return and a line feed that are not
// theirs: a kernel must not look past either end.
std::string fenced(const std::string& bytes) {
  // For "a\r", a kernel that read on would see a CR LF pair and call the text unchanged, though
  // writing it gives just "a". For a leading line feed, one that looked back would take the return
  // in front for its own.
  return "\r" + bytes + "\n";
}

// The pointer reaches into the caller's string, which must outlive its use; the 1 steps over the
// return in front.
const unsigned char* inside(const std::string& fenced_bytes) {
  return reinterpret_cast<const unsigned char*>(fenced_bytes.data()) + 1;
}

std::string formed(Form form, const std::string& bytes, std::size_t growth) {
  // "growth" is the most bytes one input byte can turn into: 1 when returns are dropped, 2 when a
  // line feed gains a return, 4 when it is doubled as well. The 64 bytes on top are spare room,
  // which also keeps the buffer from being empty for an empty text.
  std::string out(growth * bytes.size() + 64, '\0'), fence = fenced(bytes);
  const unsigned char* from = inside(fence);
  auto* start = reinterpret_cast<unsigned char*>(out.data());
  // A kernel returns the end of what it wrote, so the distance from the start is the length of the
  // result.
  out.resize(static_cast<std::size_t>(form(from, bytes.size(), start) - start));
  return out;
}

// Every kernel of "path" on "bytes", against the text rules.
void expect_rules(Path path, const std::string& bytes, const std::string& label) {
  const textfast::Kernels& kernels = textfast::kernels(path);
  std::string fence = fenced(bytes);
  const unsigned char* from = inside(fence);
  SCOPED_TRACE(std::string(textfast::name(path)) + ": " + label);
  textfast::Counts counts, expected = counted(bytes);
  kernels.tally(from, bytes.size(), counts);
  EXPECT_EQ(counts.words, expected.words);
  EXPECT_EQ(counts.lines, expected.lines);
  EXPECT_EQ(counts.letters, expected.letters);
  EXPECT_EQ(counts.returns, expected.returns);
  // "read" is the text as a reader sees it, without returns, and "written" is that text stored
  // again with a return before each line feed. Stray returns are lost on the way, so "a\rb\n" is
  // written as "ab\r\n" and does not count as unchanged.
  std::string read = without_returns(bytes), written = with_returns(read);
  EXPECT_EQ(kernels.unchanged_when_written(from, bytes.size()), written == bytes);
  EXPECT_EQ(formed(kernels.drop_returns, bytes, 1), read);
  EXPECT_EQ(formed(kernels.write_form, bytes, 2), written);
  EXPECT_EQ(formed(kernels.twice_form, bytes, 4), with_returns(doubled(read)));
  // widen gets the text without returns, unlike the other conversions, which get the stored bytes.
  EXPECT_EQ(formed(kernels.widen, read, 2), written);
}

void expect_rules_on_every_path(const std::string& bytes, const std::string& label) {
  expect_rules(Path::portable, bytes, label);
  for (Path path : vector_paths()) expect_rules(path, bytes, label);
}

// Line ends (and Ctrl-Z, which a kernel treats as data) in many patterns.
const std::string patterns[] = {"\r",     "\n",       "\r\n", "\n\r",     "\r\r\n",
                                "\r\n\n", "\r\n\r\n", "\x1a", "\r\x1a\n", " "};

}  // namespace

TEST(TextFast, TheChosenPathIsSupported) {
  EXPECT_TRUE(textfast::supported(Path::portable));
  EXPECT_TRUE(textfast::supported(textfast::chosen_path()));
  // Compares addresses: the chosen kernels must be the very table of the chosen path.
  EXPECT_EQ(&textfast::chosen(), &textfast::kernels(textfast::chosen_path()));
}

TEST(TextFast, EveryByteValue) {
  std::string all;
  for (int round = 0; round < 3; round++)
    for (int byte = 0; byte < 256; byte++) all += static_cast<char>((byte * 7 + round) % 256);
  expect_rules_on_every_path(all, "every byte value");
  expect_rules_on_every_path("", "empty");
}

TEST(TextFast, LineEndsAtEveryPlaceOfTheLanes) {
  // Each pattern at every place of the first three 32-byte pieces, in texts of
  // many lengths, filled with a CR LF text or with letters.
  for (const std::string& pattern : patterns)
    for (std::size_t length : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 97})
      for (std::size_t at = 0; at + pattern.size() <= length; at++)
        for (const char* fill : {"ab\r\n", "xy z"}) {
          // The filling is cut to the exact length and the pattern then overwrites as many bytes
          // as it has, so the length still stands at, just below or just above a border of 16, 32
          // or 64.
          std::string bytes;
          while (bytes.size() < length) bytes += fill;
          bytes.resize(length);
          bytes.replace(at, pattern.size(), pattern);
          expect_rules_on_every_path(bytes,
                                     "at " + std::to_string(at) + " of " + std::to_string(length));
        }
}

TEST(TextFast, RandomTexts) {
  // The fixed seed gives the same texts on each run, so a round number in a failure is enough to
  // repeat it.
  std::mt19937 random(11);
  for (int round = 0; round < 300; round++) {
    std::string bytes;
    std::size_t length = random() % 3000;
    bool crlf = round % 2 == 0;  // mostly CR LF text, or any bytes at all
    while (bytes.size() < length) {
      // In a CR LF round, rolls 0 to 9 give a pair and 10 to 89 a printable character. The other
      // tenth, like the whole of an odd round, mixes in the patterns above and arbitrary bytes.
      unsigned roll = random() % 100;
      if (crlf && roll < 90)
        bytes += roll < 10 ? "\r\n" : std::string(1, "abc XYZ.,"[random() % 9]);
      else
        bytes += roll % 3 == 0 ? patterns[random() % std::size(patterns)]
                               : std::string(1, static_cast<char>(random() % 256));
    }
    expect_rules_on_every_path(bytes, "round " + std::to_string(round));
  }
}

TEST(TextFast, LongLinesAndLongRunsOfOneByte) {
  std::string line(70000, 'q');
  line += "\r\n";
  expect_rules_on_every_path(line, "a line of 70000 letters");
  expect_rules_on_every_path(std::string(70001, '\n'), "70001 empty lines");
  expect_rules_on_every_path(std::string(70001, '\r'), "70001 carriage returns");
  std::string pairs;
  for (int i = 0; i < 35000; i++) pairs += "\r\n";
  expect_rules_on_every_path(pairs, "35000 CR LF pairs");
  expect_rules_on_every_path(std::string(70001, ' '), "70001 spaces");
}

TEST(TextFast, CountsStayExactBeyondTheLanesAndBeyond32Bits) {
  // Every lane counts in every piece, far beyond 255 pieces.
  const std::size_t size = 300 * 32 * 5 + 7;
  std::string spaces(size, ' '), feeds(size, '\n'), letters(size, 'Z'), returns(size, '\r');
  for (Path path : {Path::portable, Path::sse2, Path::avx2}) {
    if (!textfast::supported(path)) continue;
    SCOPED_TRACE(textfast::name(path));
    // Starting 5 below 2^32 makes the first tally cross it, so a sum kept in 32 bits would show.
    // It also proves that a tally adds to the counts it is given.
    const std::uint64_t start = (std::uint64_t{1} << 32) - 5;
    textfast::Counts counts{start, start, start, start};
    auto tally = textfast::kernels(path).tally;
    tally(reinterpret_cast<const unsigned char*>(spaces.data()), size, counts);
    EXPECT_EQ(counts.words, start + size);
    EXPECT_EQ(counts.lines, start);
    tally(reinterpret_cast<const unsigned char*>(feeds.data()), size, counts);
    EXPECT_EQ(counts.words, start + 2 * size);
    EXPECT_EQ(counts.lines, start + size);
    tally(reinterpret_cast<const unsigned char*>(letters.data()), size, counts);
    EXPECT_EQ(counts.letters, start + size);
    tally(reinterpret_cast<const unsigned char*>(returns.data()), size, counts);
    EXPECT_EQ(counts.returns, start + size);
    // Letters and returns must have left the words alone.
    EXPECT_EQ(counts.words, start + 2 * size);
  }
}

TEST(TextFast, RepeatedCallsCountPast32Bits) {
  // One kernel call after another on a 4 MiB block until the letters pass 2^32.
  Path widest = textfast::supported(Path::avx2) ? Path::avx2 : textfast::chosen_path();
  std::string block(4 << 20, 'a');
  // A line feed in every 64 bytes leaves 63 letters in each stretch.
  for (std::size_t i = 0; i < block.size(); i += 64) block[i] = '\n';
  textfast::Counts counts;
  auto tally = textfast::kernels(widest).tally;
  const std::uint64_t letters = block.size() / 64 * 63;
  // One block holds 65536 * 63 = 4128768 letters, which goes 1040 times into 2^32; the 1 added
  // gives 1041 calls and takes the count past it.
  const std::uint64_t calls = (std::uint64_t{1} << 32) / letters + 1;
  for (std::uint64_t call = 0; call < calls; call++)
    tally(reinterpret_cast<const unsigned char*>(block.data()), block.size(), counts);
  EXPECT_EQ(counts.lines, calls * (block.size() / 64));
  // The block has no spaces, so only line feeds make words.
  EXPECT_EQ(counts.words, counts.lines);
  EXPECT_EQ(counts.letters, calls * letters);
  EXPECT_GT(counts.letters, std::uint64_t{1} << 32);
}

TEST(TextFastDeathTest, OsdemoSimdNarrowsThePath) {
  // The variable is set in the child before it first asks for the path, so a choice made earlier
  // in this process cannot hide it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // each case in a fresh program
  Path widest = Path::portable;
  for (Path path : {Path::sse2, Path::avx2})
    if (textfast::supported(path)) widest = path;
  // Where SSE2 is not supported, asking for it leaves the widest path that is.
  Path sse2 = textfast::supported(Path::sse2) ? Path::sse2 : widest;
  // A known name in lower case narrows the path. "AVX2" in capitals and the unknown "wider" are
  // ignored, and no value selects a path the machine lacks.
  struct Case {
    const char* value;
    Path path;
  } cases[] = {{"portable", Path::portable},
               {"sse2", sse2},
               {"avx2", widest},
               {"AVX2", widest},
               {"", widest},
               {"wider", widest}};
  for (const Case& c : cases)
    EXPECT_EXIT(
        {
          setenv("OSDEMO_SIMD", c.value, 1);
          std::exit(textfast::chosen_path() == c.path ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.value;
}

#include "study/explain/mapped_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

namespace {

constexpr std::size_t piece = 32 << 10;

// Letters, spaces, line feeds and carriage returns, no Ctrl-Z.
std::string some_text(std::size_t size) {
  const std::string alphabet = "ab Z\n\r.x";
  std::mt19937 random(21);
  std::string text(size, ' ');
  for (char& byte : text) byte = alphabet[random() % alphabet.size()];
  return text;
}

struct Counted {
  std::size_t added;
  study::TextStreamReader reader;
};

// The file holds "text"; the mapping covers "mapped_size" bytes of it.
Counted counted_mapped(const std::string& text, std::size_t mapped_size) {
  std::string name = testing::TempDir() + "mapped_read.txt";
  std::ofstream(name, std::ios::binary) << text;
  int fd = open(name.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  Counted counted{0, {}};
  counted.added = study::add_mapped(fd, mapped_size, counted.reader);
  close(fd);
  unlink(name.c_str());
  return counted;
}

void expect_reader_of(const study::TextStreamReader& got, const std::string& stored) {
  study::TextStreamReader expected;
  expected.add(stored);
  const study::TextStream &a = got.stream(), &b = expected.stream();
  EXPECT_EQ(a.stored_bytes, b.stored_bytes);
  EXPECT_EQ(a.carriage_returns, b.carriage_returns);
  EXPECT_EQ(a.characters, b.characters);
  EXPECT_EQ(a.line_feeds, b.line_feeds);
  EXPECT_EQ(a.spaces, b.spaces);
  EXPECT_EQ(a.letters, b.letters);
  EXPECT_EQ(a.ctrl_z, b.ctrl_z);
  EXPECT_EQ(a.bytes_after, b.bytes_after);
  EXPECT_EQ(got.head(), expected.head());
}

}  // namespace

// The parts counted at once add up to the file counted in one go, a Ctrl-Z
// in the first part, in a later one, or none.
TEST(MappedRead, AWholeFileCountsAsReadInOneGo) {
  const std::string bytes = some_text(3 * (1 << 20) + 12345);
  for (std::size_t ctrl_z : {bytes.size(), std::size_t{5}, std::size_t{(1 << 20) * 2 + 7}}) {
    std::string text = bytes;
    if (ctrl_z < text.size()) text[ctrl_z] = 26;
    Counted counted = counted_mapped(text, text.size());
    EXPECT_EQ(counted.added, text.size());
    expect_reader_of(counted.reader, text);
  }
}

// A file cut short under the mapping (here: shorter than the mapping, so the
// pages past its end are gone): the parts that met a missing page stop at
// their last whole piece, the parts after them are dropped, and the counts
// hold the bytes before.
TEST(MappedRead, AFileCutShortStopsAtTheLastWholePiece) {
  const std::string text = some_text(40 * piece + 100);
  Counted counted = counted_mapped(text, 64 * piece);
  EXPECT_EQ(counted.added, 40 * piece);
  expect_reader_of(counted.reader, text.substr(0, 40 * piece));
}

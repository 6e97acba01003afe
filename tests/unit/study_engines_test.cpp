// The file utilities' engine against a byte-by-byte count of the same text,
// on texts long enough for every vector path and its 8-bit sums to wrap.
#include <gtest/gtest.h>

#include <string>

#include "study/engines/fileutil/text_files.h"  // not tests/support/text_files.h

namespace {

// The plain reference count. Without a Ctrl-Z, end is npos and substr takes the whole text. With
// one, counting stops before it, and bytes_after leaves out the Ctrl-Z itself: "ab\x1acd" gives 2
// stored bytes and 2 after.
study::TextStream counted_one_by_one(const std::string& stored) {
  study::TextStream stream;
  std::size_t end = stored.find('\x1a');
  stream.ctrl_z = end != std::string::npos;
  if (stream.ctrl_z) stream.bytes_after = stored.size() - end - 1;
  for (char c : stored.substr(0, end)) {
    stream.stored_bytes++;
    stream.carriage_returns += c == '\r';
    stream.line_feeds += c == '\n';
    stream.spaces += c == ' ';
    stream.letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  stream.characters = stream.stored_bytes - stream.carriage_returns;
  return stream;
}

void expect_same(const study::TextStream& got, const study::TextStream& expected) {
  EXPECT_EQ(got.stored_bytes, expected.stored_bytes);
  EXPECT_EQ(got.carriage_returns, expected.carriage_returns);
  EXPECT_EQ(got.characters, expected.characters);
  EXPECT_EQ(got.line_feeds, expected.line_feeds);
  EXPECT_EQ(got.spaces, expected.spaces);
  EXPECT_EQ(got.letters, expected.letters);
  EXPECT_EQ(got.ctrl_z, expected.ctrl_z);
  EXPECT_EQ(got.bytes_after, expected.bytes_after);
}

// Every byte value, CR LF line ends, and runs of carriage returns far past
// 255 vector steps.
std::string mixed_text(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; i++) {
    if (i % 7 == 0) text += "\r\n";
    // Value 26 is Ctrl-Z, which would end the stream early, so a 'z' stands in its place and the
    // tests add Ctrl-Z where they want it.
    text += static_cast<char>(i % 256 == 26 ? 'z' : i % 256);
    // The first run starts at once: after CR, LF and a zero byte come 9000 carriage returns, so
    // the 8161-byte text is nearly all one run.
    if (i % 4096 == 0) text += std::string(9000, '\r');
  }
  return text.substr(0, size);
}

TEST(TextStreamReader, CountsAsOneByOneWholeOrInBlocks) {
  // 31 and 33 lie on either side of 32, and 8161 is 255 * 32 + 1. Size 0 checks a reader that was
  // never given a block.
  for (std::size_t size : {0, 1, 31, 33, 8161, 70001, 300000}) {
    SCOPED_TRACE(size);
    std::string text = mixed_text(size);
    expect_same(study::read_text_stream(text), counted_one_by_one(text));
    study::TextStreamReader reader;
    // 4099 is odd, so block edges keep shifting against any power-of-two step.
    for (std::size_t at = 0; at < text.size(); at += 4099) reader.add(text.substr(at, 4099));
    expect_same(reader.stream(), counted_one_by_one(text));
  }
}

TEST(TextStreamReader, StopsAtTheFirstCtrlZ) {
  // The first Ctrl-Z is at offset 50000, the first byte of a 1000-byte block. The second is only
  // one of the 20005 bytes after it.
  std::string text = mixed_text(50000) + '\x1a' + mixed_text(20000) + '\x1a' + "tail";
  expect_same(study::read_text_stream(text), counted_one_by_one(text));
  study::TextStreamReader reader;
  for (std::size_t at = 0; at < text.size(); at += 1000) reader.add(text.substr(at, 1000));
  expect_same(reader.stream(), counted_one_by_one(text));
  EXPECT_EQ(reader.head(), text.substr(0, study::TextStreamReader::head_size));
}

TEST(TextStreamReader, TwoPartsAppendedCountAsTheWhole) {
  std::string text = mixed_text(40000) + '\x1a' + mixed_text(30000);
  // The Ctrl-Z is at offset 40000, so cut 40000 makes it the first byte of the later part and
  // 40001 the last byte of the first. At 50000 the later part has counted 20001 bytes as text,
  // which append must turn into bytes_after, added to the 9999 already there. Cuts 0 and 70001
  // leave one part empty.
  for (std::size_t cut : {0, 100, 20000, 40000, 40001, 50000, 70001}) {
    SCOPED_TRACE(cut);
    study::TextStreamReader first, later;
    first.add(text.substr(0, cut));
    later.add(text.substr(cut));
    first.append(later);
    expect_same(first.stream(), counted_one_by_one(text));
    EXPECT_EQ(first.head(), text.substr(0, study::TextStreamReader::head_size));
  }
}

}  // namespace

/*
 * Checks text files whose lines are stored with CR LF and whose text ends at a Ctrl-Z: reading
 * drops the returns, writing puts one before each line feed. The same bytes go through single
 * characters, blocks, stored blocks and tallies, and the results are compared with simple
 * byte-wise rules. Failures are provoked by swapping entries of the global system_calls table,
 * which each test saves and puts back. A failed read or write is remembered by the open file and
 * comes out again, with its errno, from close_text, so that result has to be checked even after
 * good calls.
 */
#include "textfile/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "console/terminal.h"
#include "tests/support/text_files.h"
#include "tests/support/text_references.h"
#include "textfile/mapped.h"

namespace {

std::string read_with_getc(const std::string& name) {
  TextFile* file = open_text(name.c_str(), "r");
  EXPECT_NE(file, nullptr);
  std::string text;
  // "ch" is an int so that the byte 0xFF, which one case below contains, stays apart from EOF.
  for (int ch; (ch = text_getc(file)) != EOF;) text += static_cast<char>(ch);
  EXPECT_TRUE(close_text(file));
  return text;
}

std::string read_with_blocks(const std::string& name, std::size_t most) {
  TextFile* file = open_text(name.c_str(), "r");
  EXPECT_NE(file, nullptr);
  std::string text;
  // An empty block means the end of the text, so the loop needs no separate test for it. Each
  // block is copied before the next is asked for.
  for (auto block = text_block(file, most); !block.empty(); block = text_block(file, most)) {
    EXPECT_LE(block.size(), most);
    text.append(block.begin(), block.end());
  }
  EXPECT_TRUE(close_text(file));
  return text;
}

}  // namespace

TEST(TextFile, ReadingDropsReturnsAndEndsAtCtrlZ) {
  // A lone return is dropped like one before a line feed, and everything from the first Ctrl-Z on
  // is ignored. A zero byte is ordinary text, hence the strings built with an explicit length.
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"ab\r\nc", "ab\nc"},
      {"x\ny\rz\x1aqq", "x\nyz"},
      {"\x1a"
       "abc",
       ""},
      {"ab\xff"
       "cd\r\n",
       "ab\xff"
       "cd\n"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r", ""},
      {"0123456789abcde\r0123456789abcdef\r\n\r\n0123456789\r",
       "0123456789abcde0123456789abcdef\n\n0123456789"},
  };
  for (const auto& c : cases) {
    write_file(path("in.txt"), c.bytes);
    EXPECT_EQ(read_with_getc(path("in.txt")), c.text) << c.bytes;
    EXPECT_EQ(read_with_blocks(path("in.txt"), 65536), c.text) << c.bytes;
  }
}

TEST(TextFile, LongFilesReadLikeTheByteWiseRule) {
  for (unsigned seed = 1; seed <= 6; seed++) {
    // The sizes run from 82345 to 144070 bytes and the block limits below from 5001 to 30001, so
    // block ends fall at many different places of the text.
    std::string bytes = random_bytes(70000 + seed * 12345, seed, seed % 2 == 0);
    write_file(path("long.txt"), bytes);
    EXPECT_EQ(read_with_getc(path("long.txt")), read_from_file(bytes)) << seed;
    EXPECT_EQ(read_with_blocks(path("long.txt"), 1 + seed * 5000), read_from_file(bytes)) << seed;
  }
}

TEST(TextFile, WritingWidensLineFeeds) {
  for (unsigned seed = 1; seed <= 6; seed++) {
    // Passing the bytes through the reading rule first leaves text without returns or Ctrl-Z,
    // which is what a program would write.
    std::string text = read_from_file(random_bytes(1000 + seed * 90000, seed, false));
    TextFile* file = open_text(path("out.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Blocks of many sizes, with single characters between them.
    std::size_t at = 0, size = seed;
    while (at < text.size()) {
      std::size_t count = std::min(size, text.size() - at);
      // Points into "text", which stays unchanged until the file is closed.
      auto* data = reinterpret_cast<const unsigned char*>(text.data() + at);
      EXPECT_TRUE(text_write(file, {data, count}));
      at += count;
      if (at < text.size()) {
        EXPECT_TRUE(text_putc(static_cast<unsigned char>(text[at++]), file));
      }
      // Starting from 1 the sizes go 1, 4, 13, 40 and so on, up to 70001 at the most. The 1 added
      // keeps the size above zero, without which a block could be empty.
      size = size * 3 % 70001 + 1;
    }
    EXPECT_TRUE(close_text(file));
    EXPECT_EQ(read_file(path("out.txt")), with_returns(text)) << seed;
  }
}

TEST(TextFile, WriteModeEmptiesAnExistingFile) {
  // The old content is longer than the new, so bytes that were not cut off would show in the
  // comparison.
  write_file(path("old.txt"), "old content\r\n");
  TextFile* file = open_text(path("old.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(text_putc('\n', file));
  EXPECT_TRUE(close_text(file));
  EXPECT_EQ(read_file(path("old.txt")), "\r\n");
}

TEST(TextFile, OpeningFailuresKeepTheReason) {
  // The system itself lets a directory be opened for reading, so open_text has to turn it down
  // with EISDIR. An unknown mode gives EINVAL even though the file is there.
  struct Case {
    std::string name, mode;
    int error;
  } cases[] = {{path("missing.txt"), "r", ENOENT},
               {directory(), "r", EISDIR},
               {path("no/such/dir.txt"), "w", ENOENT},
               {path("in.txt"), "a", EINVAL}};
  write_file(path("in.txt"), "x");
  for (const auto& c : cases) {
    // Cleared first so that the value checked below comes from this call and not from the case
    // before.
    errno = 0;
    EXPECT_EQ(open_text(c.name.c_str(), c.mode.c_str()), nullptr) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
  // A failed open for writing must not leave a directory behind.
  EXPECT_FALSE(exists(path("no")));
}

TEST(TextFile, SameFileSeesLinks) {
  write_file(path("source.txt"), "abc");
  // The same content in another file: the answer has to come from the file's identity, not from
  // its bytes.
  write_file(path("other.txt"), "abc");
  // link and symlink fail when the name exists, so leftovers of an earlier run go first.
  unlink(path("hard.txt").c_str());
  unlink(path("soft.txt").c_str());
  ASSERT_EQ(link(path("source.txt").c_str(), path("hard.txt").c_str()), 0);
  ASSERT_EQ(symlink(path("source.txt").c_str(), path("soft.txt").c_str()), 0);
  TextFile* file = open_text(path("source.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(same_file(file, path("source.txt").c_str()));
  EXPECT_TRUE(same_file(file, path("hard.txt").c_str()));
  EXPECT_TRUE(same_file(file, path("soft.txt").c_str()));
  EXPECT_FALSE(same_file(file, path("other.txt").c_str()));
  // A name that cannot be looked up counts as a different file, not as an error.
  EXPECT_FALSE(same_file(file, path("missing.txt").c_str()));
  EXPECT_TRUE(close_text(file));
}

namespace {
int writes = 0;
// Lets the first write through and fails every later one with a full disk. A test sets "writes" to
// 0 before using it.
ssize_t disk_full_after_one(int fd, const void* data, std::size_t size) {
  if (++writes > 1) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}
int reads = 0;
// The first read is interrupted, the second gives at most 3 bytes, and every one after that fails
// with EIO.
ssize_t interrupted_then_failing(int fd, void* data, std::size_t size) {
  if (++reads == 1) {
    errno = EINTR;
    return -1;
  }
  if (reads == 2) return ::read(fd, data, size < 3 ? size : 3);
  errno = EIO;
  return -1;
}
}  // namespace

TEST(TextFile, FailedWriteFailsTheCloseAndRemovesAFileItCreated) {
  // Runs once with no file and once with one already there, because the clean-up after a failure
  // differs.
  for (bool existed : {false, true}) {
    unlink(path("full.txt").c_str());
    if (existed) write_file(path("full.txt"), "old");
    SystemCalls saved = system_calls;
    system_calls.write = disk_full_after_one;
    writes = 0;
    TextFile* file = open_text(path("full.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::string text(3 << 20, 'x');  // more than one buffer's worth
    auto* data = reinterpret_cast<const unsigned char*>(text.data());
    EXPECT_FALSE(text_write(file, {data, text.size()}));
    // Even a single character that would fit in a buffer is refused once a write has failed.
    EXPECT_FALSE(text_putc('y', file));
    EXPECT_FALSE(text_write(file, {data, 10}));
    // With errno cleared, the ENOSPC below must have been kept from the earlier failure.
    errno = 0;
    EXPECT_FALSE(close_text(file));
    EXPECT_EQ(errno, ENOSPC);
    system_calls = saved;
    // A file that open_text created is removed, so no half-written one stays behind; one that
    // existed before is kept, though its old content is gone.
    EXPECT_EQ(exists(path("full.txt")), existed);
  }
}

TEST(TextFile, FailedReadEndsTheTextAndFailsTheClose) {
  write_file(path("in.txt"), "abcdef");
  SystemCalls saved = system_calls;
  system_calls.read = interrupted_then_failing;
  reads = 0;
  TextFile* file = open_text(path("in.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::string text;
  for (int ch; (ch = text_getc(file)) != EOF;) text += static_cast<char>(ch);
  EXPECT_EQ(text, "abc");  // the interrupted read was retried; the failing one ended it
  // The end is lasting: asking again does not start another read.
  EXPECT_EQ(text_getc(file), EOF);
  errno = 0;
  // To the reader the failure looked like a plain end of text, so only the close tells the two
  // apart.
  EXPECT_FALSE(close_text(file));
  EXPECT_EQ(errno, EIO);
  system_calls = saved;
}

TEST(TextFile, FullDeviceIsReportedAtTheLatestOnClose) {
  // This Linux device accepts an open, but each write to it fails with ENOSPC.
  TextFile* file = open_text("/dev/full", "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(text_putc('a', file));  // buffered: nothing has failed yet
  errno = 0;
  EXPECT_FALSE(close_text(file));
  EXPECT_EQ(errno, ENOSPC);
  // The device existed before the open, so the clean-up must leave it alone.
  EXPECT_TRUE(exists("/dev/full"));
}

namespace {
std::size_t read_most = 0;  // the most one read returns; 0: as the system gives
ssize_t short_reads(int fd, void* data, std::size_t size) {
  // With read_most at 3, a request for 4096 bytes returns at most 3, which puts the borders
  // between reads wherever a test wants them.
  return ::read(fd, data, read_most != 0 && size > read_most ? read_most : size);
}

// The stored blocks of a file, read "most" bytes at a time at the most.
std::vector<std::string> stored_blocks(const std::string& name, std::size_t most) {
  // The real calls come back before the blocks are returned, so callers can open and write files
  // as usual.
  SystemCalls saved = system_calls;
  system_calls.read = short_reads;
  read_most = most;
  TextFile* file = open_text(name.c_str(), "r");
  EXPECT_NE(file, nullptr);
  std::vector<std::string> blocks;
  for (auto block = text_stored_block(file); !block.empty(); block = text_stored_block(file))
    blocks.emplace_back(block.begin(), block.end());
  EXPECT_TRUE(close_text(file));
  system_calls = saved;
  return blocks;
}

std::string up_to_ctrl_z(const std::string& bytes) {
  // Without a Ctrl-Z, find gives npos and substr keeps the whole string.
  return bytes.substr(0, bytes.find('\x1a'));
}

// A CR LF text with a lone line end now and then.
std::string crlf_text(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    unsigned roll = random() % 200;
    // Of 200 rolls, 8 give a pair, one a lone line feed, one a lone return and the other 190 a
    // small letter, so a line has about 20 letters on average.
    bytes += roll < 8    ? "\r\n"
             : roll == 8 ? "\n"
             : roll == 9 ? "\r"
                         : std::string(1, 'a' + roll % 26);
  }
  // A pair added last can overshoot by one byte; cutting it leaves a return at the very end.
  bytes.resize(size);
  return bytes;
}
}  // namespace

TEST(TextFile, StoredBlocksHoldTheTextAndNeverCutAPair) {
  // "most" limits each read, and 0 means no limit. With "a\r\nb" read two bytes at a time, the
  // first read ends on a return, and the reader must see the next byte before it can end a block
  // there.
  struct Case {
    std::string bytes;
    std::size_t most;
  } cases[] = {{"", 0},
               {"\r", 0},
               {"\r", 1},
               {"a\r", 1},
               {"a\r\nb", 2},
               {"\r\r\r\n", 1},
               {"ab\r\x1a\n", 1},
               {"\r\n\x1a\r", 0},
               {random_bytes(300000, 7, true), 0},
               {random_bytes(5000, 8, true), 3},
               {crlf_text(3 << 20, 9), 0},
               {crlf_text(20000, 10), 7}};
  for (const auto& c : cases) {
    write_file(path("stored.txt"), c.bytes);
    auto blocks = stored_blocks(path("stored.txt"), c.most);
    std::string all;
    for (std::size_t i = 0; i < blocks.size(); i++) {
      EXPECT_FALSE(blocks[i].empty());
      // A block may end in a return, but then the next one must not begin with the line feed that
      // belongs to it.
      if (i + 1 < blocks.size() && blocks[i].back() == '\r') {
        EXPECT_NE(blocks[i + 1].front(), '\n') << i;  // a CR LF pair stays in one block
      }
      all += blocks[i];
    }
    // Stored blocks keep their returns, so put together they are the file's own bytes up to the
    // Ctrl-Z.
    EXPECT_EQ(all, up_to_ctrl_z(c.bytes)) << c.most;
  }
}

TEST(TextFile, StoredBlocksAreWrittenOnceOrTwiceAsTextPutcWould) {
  struct Case {
    std::string bytes;
    std::size_t most;
  } cases[] = {{"ab\r\nc", 0},
               {"x\ny\rz\x1aqq", 0},
               {"a\r", 1},
               {"a\r\nb\r\n", 3},
               {random_bytes(300000, 3, true), 1000},
               {crlf_text(3 << 20, 4), 0},
               {crlf_text(3 << 20, 5), 65537},
               {std::string(200000, '\n'), 0}};
  for (const auto& c : cases) {
    write_file(path("stored.txt"), c.bytes);
    auto blocks = stored_blocks(path("stored.txt"), c.most);
    // The expected output starts from the text as read, so a lone return in a stored block must
    // vanish on writing: "a\r" comes out as "a".
    std::string read = read_from_file(c.bytes);
    for (bool twice : {false, true}) {
      // Opening for writing empties the copy, so the second pass does not see the first one's
      // bytes.
      TextFile* out = open_text(path("copy.txt").c_str(), "w");
      ASSERT_NE(out, nullptr);
      for (const std::string& block : blocks) {
        std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(block.data()),
                                             block.size());
        EXPECT_TRUE(twice ? text_write_twice(out, bytes) : text_write_stored(out, bytes));
      }
      EXPECT_TRUE(close_text(out));
      // Doubling comes before the returns are added: one line feed becomes CR LF CR LF, not CR CR
      // LF LF. Doubling block by block must equal doubling the whole text.
      EXPECT_EQ(read_file(path("copy.txt")), with_returns(twice ? doubled(read) : read))
          << twice << " " << c.most << " " << c.bytes.size();
    }
  }
}

TEST(TextFile, AFailedStraightWriteFailsTheClose) {
  std::string text = crlf_text(1 << 20, 6);
  // Without line ends the stored form and the written form are the same, so the bytes can go to
  // the file as they are.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';  // no line end at all: nothing to change
  std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                       text.size());
  // The file must be new, so that the check at the end shows it was removed by the failing close.
  unlink(path("full.txt").c_str());
  SystemCalls saved = system_calls;
  system_calls.write = disk_full_after_one;
  writes = 0;
  TextFile* file = open_text(path("full.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(text_write_stored(file, bytes));   // the first write goes through
  EXPECT_FALSE(text_write_stored(file, bytes));  // the second finds the disk full
  // The other way of writing is refused too, since the failure belongs to the file and not to one
  // function.
  EXPECT_FALSE(text_write_twice(file, bytes));
  errno = 0;
  EXPECT_FALSE(close_text(file));
  EXPECT_EQ(errno, ENOSPC);
  system_calls = saved;
  EXPECT_FALSE(exists(path("full.txt")));
}

namespace {

// The tally's rules, byte by byte, up to a Ctrl-Z.
TextTally tally_of(const std::string& bytes) {
  TextTally tally;
  for (char c : bytes) {
    // 26 is Ctrl-Z. It ends the text before it is counted itself.
    if (c == 26) break;
    tally.words += c == ' ' || c == '\n';
    tally.lines += c == '\n';
    tally.letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return tally;
}

void expect_tally(const TextTally& got, const TextTally& expected) {
  EXPECT_EQ(got.words, expected.words);
  EXPECT_EQ(got.lines, expected.lines);
  EXPECT_EQ(got.letters, expected.letters);
}

}  // namespace

// Files of a few MiB are counted through a mapping, the rest of them read.
TEST(TextFile, ALargeFileIsTalliedByTheRules) {
  std::string bytes = random_bytes(3 * (1 << 20) + 12345, 11, false);
  // The first value puts in no Ctrl-Z, the second puts one a little past 1 MiB, and the last puts
  // one at offset 5, so that almost nothing may be counted.
  for (std::size_t ctrl_z : {bytes.size(), std::size_t{1 << 20} + 7, std::size_t{5}}) {
    std::string text = bytes;
    if (ctrl_z < text.size()) text[ctrl_z] = 26;
    write_file(path("large.txt"), text);
    TextFile* file = open_text(path("large.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    expect_tally(text_tally(file), tally_of(text));
    EXPECT_TRUE(close_text(file));
  }
}

// A file cut short under the mapping: the piece that met the missing page is
// dropped, and the counts hold the whole pieces before it.
TEST(TextFile, AMappedFileCutShortStopsAtTheLastWholePiece) {
  // Must equal the step in which tally_mapped adds up its counts, or the number expected below no
  // longer fits.
  const std::size_t piece = 256 << 10;
  std::string bytes = random_bytes(12 * piece + 100, 12, false);
  write_file(path("cut.txt"), bytes);
  int fd = open(path("cut.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TextTally tally;
  // The size claimed is 16 pieces, but the file holds 12 and 100 bytes, so the mapping reaches
  // past its end, where touching a page raises SIGBUS. The thirteenth piece begins with the last
  // 100 bytes and then meets such a page, so those 100 are not counted either.
  MappedTally done = tally_mapped(fd, 16 * piece, tally);
  close(fd);
  EXPECT_EQ(done.counted, 12 * piece);
  EXPECT_FALSE(done.ended);
  // The counts must stop at the same place as "counted"; otherwise a caller that reads on from
  // there would count bytes twice or miss some.
  expect_tally(tally, tally_of(bytes.substr(0, 12 * piece)));
}

/*
 * Checks the escape sequences for clearing and moving, how many bytes make up one key, and that
 * write_all carries on after an interruption or a short write but gives up on a real error.
 */
#include "console/terminal.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(Terminal, Sequences) {
  EXPECT_EQ(terminal::clear_sequence(), "\x1b[H\x1b[2J");
  // The call takes column then row, while the sequence holds row then column.
  EXPECT_EQ(terminal::move_sequence(25, 6), "\x1b[6;25H");
}

TEST(Terminal, KeyLengthTakesOneKey) {
  // A sequence cut short, such as ESC [ 1, counts as one key of all its bytes.
  struct Case {
    std::string bytes;
    std::size_t length;
  } cases[] = {{"a", 1},      {"ab", 1},        {"\x1b", 1},
               {"\x1b[A", 3}, {"\x1b[Ax", 3},   {"\x1b[15~", 5},
               {"\x1bOP", 3}, {"\xc3\xa9z", 2}, {"\xe2\x82\xac", 3},
               {"\x1b[1", 3}, {"\n", 1},        {"\r\n", 1}};
  for (const auto& c : cases) {
    auto bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(terminal::key_length(bytes, c.bytes.size()), c.length) << c.bytes;
  }
}

namespace {
int calls = 0;
ssize_t interrupted_then_short(int, const void*, std::size_t size) {
  if (++calls == 1) {
    errno = EINTR;
    return -1;
  }
  return size > 2 ? 2 : static_cast<ssize_t>(size);
}
ssize_t disk_full(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}
}  // namespace

TEST(Terminal, WriteAllRetriesInterruptionsAndShortWrites) {
  SystemCalls saved = system_calls;
  system_calls.write = interrupted_then_short;
  calls = 0;
  EXPECT_TRUE(terminal::write_all(1, "hello", 5));
  EXPECT_EQ(calls, 4);  // EINTR, then 2 + 2 + 1 bytes
  system_calls.write = disk_full;
  EXPECT_FALSE(terminal::write_all(1, "x", 1));
  // The table of calls is global, so the saved copy must go back before another test writes.
  system_calls = saved;
}

#include "textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "exit_steps.h"
#include "mapped.h"
#include "terminal.h"
#include "text_references.h"

namespace {

std::string directory() {
  static std::string made = [] {
    std::string pattern = ::testing::TempDir() + "textfile_XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
  }();
  return made;
}

std::string path(const std::string& name) {
  return directory() + name;
}

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& name) {
  return access(name.c_str(), F_OK) == 0;
}

// Bytes in which carriage returns and line feeds come singly, in pairs and in runs.
std::string random_bytes(std::size_t size, unsigned seed, bool with_ctrl_z) {
  std::mt19937 random(seed);
  const char pick[] = {'\r', '\n', ' ', 'a', 'Z', '\xff', '\0', '\r', '\n', 'q'};
  std::string bytes;
  while (bytes.size() < size) {
    unsigned roll = random() % 100;
    if (roll < 70)
      bytes += std::string(random() % 40, 'x');
    else
      bytes += pick[random() % sizeof pick];
  }
  bytes.resize(size);
  if (!with_ctrl_z)
    for (char& c : bytes)
      if (c == 26) c = 'y';
  return bytes;
}

std::string read_with_getc(const std::string& name) {
  TextFile* file = open_text(name.c_str(), "r");
  EXPECT_NE(file, nullptr);
  std::string text;
  for (int ch; (ch = text_getc(file)) != EOF;) text += static_cast<char>(ch);
  EXPECT_TRUE(close_text(file));
  return text;
}

std::string read_with_blocks(const std::string& name, std::size_t most) {
  TextFile* file = open_text(name.c_str(), "r");
  EXPECT_NE(file, nullptr);
  std::string text;
  for (auto block = text_block(file, most); !block.empty(); block = text_block(file, most)) {
    EXPECT_LE(block.size(), most);
    text.append(block.begin(), block.end());
  }
  EXPECT_TRUE(close_text(file));
  return text;
}

}  // namespace

TEST(TextFile, ReadingDropsReturnsAndEndsAtCtrlZ) {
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
    std::string bytes = random_bytes(70000 + seed * 12345, seed, seed % 2 == 0);
    write_file(path("long.txt"), bytes);
    EXPECT_EQ(read_with_getc(path("long.txt")), read_from_file(bytes)) << seed;
    EXPECT_EQ(read_with_blocks(path("long.txt"), 1 + seed * 5000), read_from_file(bytes)) << seed;
  }
}

TEST(TextFile, WritingWidensLineFeeds) {
  for (unsigned seed = 1; seed <= 6; seed++) {
    std::string text = read_from_file(random_bytes(1000 + seed * 90000, seed, false));
    TextFile* file = open_text(path("out.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Blocks of many sizes, with single characters between them.
    std::size_t at = 0, size = seed;
    while (at < text.size()) {
      std::size_t count = std::min(size, text.size() - at);
      auto* data = reinterpret_cast<const unsigned char*>(text.data() + at);
      EXPECT_TRUE(text_write(file, {data, count}));
      at += count;
      if (at < text.size()) {
        EXPECT_TRUE(text_putc(static_cast<unsigned char>(text[at++]), file));
      }
      size = size * 3 % 70001 + 1;
    }
    EXPECT_TRUE(close_text(file));
    EXPECT_EQ(read_file(path("out.txt")), with_returns(text)) << seed;
  }
}

TEST(TextFile, WriteModeEmptiesAnExistingFile) {
  write_file(path("old.txt"), "old content\r\n");
  TextFile* file = open_text(path("old.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(text_putc('\n', file));
  EXPECT_TRUE(close_text(file));
  EXPECT_EQ(read_file(path("old.txt")), "\r\n");
}

TEST(TextFile, OpeningFailuresKeepTheReason) {
  struct Case {
    std::string name, mode;
    int error;
  } cases[] = {{path("missing.txt"), "r", ENOENT},
               {directory(), "r", EISDIR},
               {path("no/such/dir.txt"), "w", ENOENT},
               {path("in.txt"), "a", EINVAL}};
  write_file(path("in.txt"), "x");
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_EQ(open_text(c.name.c_str(), c.mode.c_str()), nullptr) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
  EXPECT_FALSE(exists(path("no")));
}

TEST(TextFile, SameFileSeesLinks) {
  write_file(path("source.txt"), "abc");
  write_file(path("other.txt"), "abc");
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
  EXPECT_FALSE(same_file(file, path("missing.txt").c_str()));
  EXPECT_TRUE(close_text(file));
}

namespace {
int writes = 0;
ssize_t disk_full_after_one(int fd, const void* data, std::size_t size) {
  if (++writes > 1) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}
int reads = 0;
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
    EXPECT_FALSE(text_putc('y', file));
    EXPECT_FALSE(text_write(file, {data, 10}));
    errno = 0;
    EXPECT_FALSE(close_text(file));
    EXPECT_EQ(errno, ENOSPC);
    system_calls = saved;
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
  EXPECT_EQ(text_getc(file), EOF);
  errno = 0;
  EXPECT_FALSE(close_text(file));
  EXPECT_EQ(errno, EIO);
  system_calls = saved;
}

TEST(TextFile, FullDeviceIsReportedAtTheLatestOnClose) {
  TextFile* file = open_text("/dev/full", "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(text_putc('a', file));  // buffered: nothing has failed yet
  errno = 0;
  EXPECT_FALSE(close_text(file));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(exists("/dev/full"));
}

namespace {
std::size_t read_most = 0;  // the most one read returns; 0: as the system gives
ssize_t short_reads(int fd, void* data, std::size_t size) {
  return ::read(fd, data, read_most != 0 && size > read_most ? read_most : size);
}

// The stored blocks of a file, read "most" bytes at a time at the most.
std::vector<std::string> stored_blocks(const std::string& name, std::size_t most) {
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
  return bytes.substr(0, bytes.find('\x1a'));
}

// A CR LF text with a lone line end now and then.
std::string crlf_text(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    unsigned roll = random() % 200;
    bytes += roll < 8    ? "\r\n"
             : roll == 8 ? "\n"
             : roll == 9 ? "\r"
                         : std::string(1, 'a' + roll % 26);
  }
  bytes.resize(size);
  return bytes;
}
}  // namespace

TEST(TextFile, StoredBlocksHoldTheTextAndNeverCutAPair) {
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
      if (i + 1 < blocks.size() && blocks[i].back() == '\r') {
        EXPECT_NE(blocks[i + 1].front(), '\n') << i;  // a CR LF pair stays in one block
      }
      all += blocks[i];
    }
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
    std::string read = read_from_file(c.bytes);
    for (bool twice : {false, true}) {
      TextFile* out = open_text(path("copy.txt").c_str(), "w");
      ASSERT_NE(out, nullptr);
      for (const std::string& block : blocks) {
        std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(block.data()),
                                             block.size());
        EXPECT_TRUE(twice ? text_write_twice(out, bytes) : text_write_stored(out, bytes));
      }
      EXPECT_TRUE(close_text(out));
      EXPECT_EQ(read_file(path("copy.txt")), with_returns(twice ? doubled(read) : read))
          << twice << " " << c.most << " " << c.bytes.size();
    }
  }
}

TEST(TextFile, AFailedStraightWriteFailsTheClose) {
  std::string text = crlf_text(1 << 20, 6);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';  // no line end at all: nothing to change
  std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                       text.size());
  unlink(path("full.txt").c_str());
  SystemCalls saved = system_calls;
  system_calls.write = disk_full_after_one;
  writes = 0;
  TextFile* file = open_text(path("full.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(text_write_stored(file, bytes));   // the first write goes through
  EXPECT_FALSE(text_write_stored(file, bytes));  // the second finds the disk full
  EXPECT_FALSE(text_write_twice(file, bytes));
  errno = 0;
  EXPECT_FALSE(close_text(file));
  EXPECT_EQ(errno, ENOSPC);
  system_calls = saved;
  EXPECT_FALSE(exists(path("full.txt")));
}

namespace {

// Copies "source" to "destination" as the copiers do; true when it succeeded.
bool copy_file(const std::string& source, const std::string& destination) {
  TextFile* from = open_text(source.c_str(), "r");
  if (from == nullptr) return false;
  TextFile* to = open_copy(destination.c_str(), from);
  if (to == nullptr) {
    int error = errno;
    close_text(from);
    errno = error;
    return false;
  }
  for (auto block = text_block(from); !block.empty(); block = text_block(from))
    if (!text_write(to, block)) break;
  return close_copy(from, to);
}

// The names in a directory, sorted.
std::vector<std::string> listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// "text" as a regular expression that matches just it.
std::string literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::strchr(".[]{}()\\*+?|^$", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// A fresh, empty directory for one case, made the current one so that file
// names stay short enough for messages to quote them whole.
struct Fresh {
  explicit Fresh(const std::string& name) {
    std::filesystem::remove_all(path(name));
    std::filesystem::create_directory(path(name));
    std::filesystem::current_path(path(name));
  }
  ~Fresh() { std::filesystem::current_path(directory()); }
};

// What the faults let through before they fail.
std::size_t write_budget = 0;
ssize_t disk_full_after_budget(int fd, const void* data, std::size_t size) {
  if (write_budget == 0) {
    errno = ENOSPC;
    return -1;
  }
  std::size_t part = std::min(size, write_budget);
  write_budget -= part;
  return ::write(fd, data, part);
}
int good_reads = 0;
ssize_t read_fails_later(int fd, void* data, std::size_t size) {
  if (good_reads-- > 0) return ::read(fd, data, size);
  errno = EIO;
  return -1;
}
int failing_fd = -1;
int close_fails_for_one(int fd) {
  int result = ::close(fd);
  if (fd != failing_fd) return result;
  errno = EIO;
  return -1;
}
int rename_fails(const char*, const char*) {
  errno = EXDEV;
  return -1;
}
int no_temporary(char*, int) {
  errno = EACCES;
  return -1;
}
// The copy's temporary file is the descriptor opened after the source's.
int temporary_after_source(char* pattern, int flags) {
  int fd = ::mkostemp(pattern, flags);
  failing_fd = fd;
  return fd;
}

}  // namespace

TEST(TextFile, FailedCopyLeavesTheDestinationAsItWas) {
  struct Fault {
    const char* what;
    void (*arm)();
    int error;
    const char* failed;  // the file the failure line names
  } faults[] = {
      {"disk full at once", [] { system_calls.write = disk_full_after_budget, write_budget = 0; },
       ENOSPC, "dst"},
      {"disk full after 300000 bytes",
       [] { system_calls.write = disk_full_after_budget, write_budget = 300000; }, ENOSPC, "dst"},
      {"read error after a block", [] { system_calls.read = read_fails_later, good_reads = 1; },
       EIO, "src"},
      {"close of the copy fails",
       [] {
         system_calls.make_temporary = temporary_after_source;
         system_calls.close = close_fails_for_one;
       },
       EIO, "dst"},
      {"rename fails", [] { system_calls.rename = rename_fails; }, EXDEV, "dst"},
      {"no temporary file", [] { system_calls.make_temporary = no_temporary; }, EACCES, "dst"},
  };
  std::string source = random_bytes(1 << 20, 5, false);
  for (const auto& fault : faults) {
    for (bool existed : {true, false}) {
      Fresh here("fault");
      write_file("src", source);
      if (existed) write_file("dst", "old\r\n");
      SystemCalls saved = system_calls;
      fault.arm();
      errno = 0;
      bool copied = copy_file("src", "dst");
      int error = errno;
      system_calls = saved;
      EXPECT_FALSE(copied) << fault.what;
      EXPECT_EQ(error, fault.error) << fault.what;
      if (existed) {
        EXPECT_EQ(read_file("dst"), "old\r\n") << fault.what;
        EXPECT_EQ(listing("."), (std::vector<std::string>{"dst", "src"})) << fault.what;
      } else {
        EXPECT_EQ(listing("."), std::vector<std::string>{"src"}) << fault.what;
      }
      EXPECT_EQ(read_file("src"), source) << fault.what;
      std::string reason = std::strerror(fault.error);
      if (fault.error == EACCES && existed)
        reason = "no temporary file can be made beside it: " + reason;
      EXPECT_EXIT(
          file_failed(), ::testing::ExitedWithCode(1),
          "^" + literally("textfile_test: " + std::string(fault.failed) + ": " + reason) + "\n$")
          << fault.what;
    }
  }
}

TEST(TextFile, CopyReplacesWhatTheDestinationNames) {
  Fresh here("kinds");
  std::filesystem::create_directory("elsewhere");
  write_file("src", "new\r\n");
  write_file("kept", "old");
  chmod("kept", 0640);
  write_file("elsewhere/target", "old");
  chmod("elsewhere/target", 0604);
  ASSERT_EQ(symlink("elsewhere/target", "link"), 0);
  ASSERT_EQ(symlink("link", "link-to-link"), 0);
  mode_t mask = umask(027);

  EXPECT_TRUE(copy_file("src", "kept"));
  EXPECT_TRUE(copy_file("src", "fresh"));
  EXPECT_TRUE(copy_file("src", "link-to-link"));
  umask(mask);
  struct Expected {
    const char* name;
    mode_t mode;
  } files[] = {{"kept", 0640}, {"fresh", 0640}, {"elsewhere/target", 0604}};
  for (const auto& file : files) {
    struct stat status;
    ASSERT_EQ(stat(file.name, &status), 0) << file.name;
    EXPECT_EQ(status.st_mode & 07777, file.mode) << file.name;
    EXPECT_EQ(read_file(file.name), "new\r\n") << file.name;
  }
  // The links stay links, and no temporary file is left in either directory.
  EXPECT_EQ(std::filesystem::read_symlink("link"), "elsewhere/target");
  EXPECT_EQ(std::filesystem::read_symlink("link-to-link"), "link");
  EXPECT_EQ(listing("."), (std::vector<std::string>{"elsewhere", "fresh", "kept", "link",
                                                    "link-to-link", "src"}));
  EXPECT_EQ(listing("elsewhere"), std::vector<std::string>{"target"});
  // Not a regular file: written in place.
  EXPECT_TRUE(copy_file("src", "/dev/null"));
}

TEST(TextFile, CopyIsRefusedAndNothingChanges) {
  Fresh here("refused");
  write_file("src", "keep me\r\n");
  std::filesystem::create_directory("dir");
  ASSERT_EQ(link("src", "hard"), 0);
  ASSERT_EQ(symlink("src", "soft"), 0);
  ASSERT_EQ(symlink("soft", "soft-to-soft"), 0);
  ASSERT_EQ(symlink("missing", "dangling"), 0);
  struct Case {
    const char* destination;
    int error;
    const char* reason;
  } cases[] = {
      {"src", EEXIST, "src and src are the same file"},
      {"hard", EEXIST, "src and hard are the same file"},
      {"soft", EEXIST, "src and soft are the same file"},
      {"soft-to-soft", EEXIST, "src and soft-to-soft are the same file"},
      {"dir/../src", EEXIST, "src and dir/../src are the same file"},
      {"dangling", ENOENT,
       "dangling: No such file or directory (a symbolic link to no file, left as it is)"},
      {"dir", EISDIR, "dir: Is a directory"},
      {"new/", EISDIR, "new/: Is a directory"},
      {"nodir/dst", ENOENT, "nodir/dst: No such file or directory"},
      {"", ENOENT, ": No such file or directory"},
  };
  auto before = listing(".");
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_FALSE(copy_file("src", c.destination)) << c.destination;
    EXPECT_EQ(errno, c.error) << c.destination;
    EXPECT_EXIT(file_failed(), ::testing::ExitedWithCode(1),
                "^" + literally(std::string("textfile_test: ") + c.reason) + "\n$")
        << c.destination;
    EXPECT_EQ(read_file("src"), "keep me\r\n") << c.destination;
    EXPECT_EQ(listing("."), before) << c.destination;
    EXPECT_EQ(std::filesystem::read_symlink("dangling"), "missing");
  }
}

namespace {
// Runs a copy in a child that gets "signal_number" halfway, with "prepare"
// run first and the exit steps started after it, as a program starts them;
// returns the child's wait status.
int copy_signalled(int signal_number, void (*prepare)()) {
  pid_t child = fork();
  if (child == 0) {
    prepare();
    start_exit_steps();
    TextFile* from = open_text("src", "r");
    TextFile* to = open_copy("dst", from);
    if (to == nullptr) _exit(3);
    bool first = true;
    for (auto block = text_block(from); !block.empty(); block = text_block(from)) {
      text_write(to, block);
      if (first) raise(signal_number);  // the temporary file exists and holds a part
      first = false;
    }
    _exit(close_copy(from, to) ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Every signal as at the start of a program run from a shell.
void defaults() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(signal_number, SIG_DFL);
}
void ignore_term() {
  defaults();
  signal(SIGTERM, SIG_IGN);
}
void previous_handler(int) {
  _exit(42);
}
void own_hangup_handler() {
  defaults();
  signal(SIGHUP, previous_handler);
}
}  // namespace

TEST(TextFile, SignalDuringACopyRemovesTheTemporaryFile) {
  std::string source = random_bytes(3 << 20, 9, false);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    Fresh here("signal");
    write_file("src", source);
    write_file("dst", "old\r\n");
    int status = copy_signalled(signal_number, defaults);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_TRUE(read_file("dst") == "old\r\n") << signal_number;
    EXPECT_EQ(listing("."), (std::vector<std::string>{"dst", "src"})) << signal_number;
  }
  {
    // A handler of the program's own, set before the start, still runs after
    // the clean-up.
    Fresh here("signal");
    write_file("src", source);
    write_file("dst", "old\r\n");
    int status = copy_signalled(SIGHUP, own_hangup_handler);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42);
    EXPECT_EQ(listing("."), (std::vector<std::string>{"dst", "src"}));
  }
  {
    // An ignored signal stays ignored, and the copy completes.
    Fresh here("signal");
    write_file("src", source);
    write_file("dst", "old\r\n");
    int status = copy_signalled(SIGTERM, ignore_term);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(read_file("dst") == with_returns(read_from_file(source)));
    EXPECT_EQ(listing("."), (std::vector<std::string>{"dst", "src"}));
  }
}

TEST(TextFile, ACopyLeavesTheSignalHandlersAsTheyWere) {
  Fresh here("handlers");
  defaults();
  write_file("src", "x");
  for (bool fails : {false, true}) {
    SystemCalls saved = system_calls;
    if (fails) system_calls.write = disk_full_after_budget, write_budget = 0;
    EXPECT_EQ(copy_file("src", "dst"), !fails);
    system_calls = saved;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      struct sigaction now;
      sigaction(signal_number, nullptr, &now);
      EXPECT_EQ(now.sa_handler, SIG_DFL) << signal_number;
    }
  }
}

TEST(TextFile, CopyKeepsTheOwnerWhereItMaySetIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Fresh here("owner");
  write_file("src", "new");
  write_file("theirs", "old");
  ASSERT_EQ(chown("theirs", 4321, 4322), 0);
  ASSERT_EQ(chmod("theirs", 02750), 0);
  EXPECT_TRUE(copy_file("src", "theirs"));
  struct stat status;
  ASSERT_EQ(stat("theirs", &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(status.st_mode & 07777, 02750u);
  EXPECT_EQ(read_file("theirs"), "new");
}

namespace {

// The tally's rules, byte by byte, up to a Ctrl-Z.
TextTally tally_of(const std::string& bytes) {
  TextTally tally;
  for (char c : bytes) {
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
  const std::size_t piece = 256 << 10;
  std::string bytes = random_bytes(12 * piece + 100, 12, false);
  write_file(path("cut.txt"), bytes);
  int fd = open(path("cut.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  TextTally tally;
  MappedTally done = tally_mapped(fd, 16 * piece, tally);
  close(fd);
  EXPECT_EQ(done.counted, 12 * piece);
  EXPECT_FALSE(done.ended);
  expect_tally(tally, tally_of(bytes.substr(0, 12 * piece)));
}

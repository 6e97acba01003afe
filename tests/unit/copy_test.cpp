// The copy that never destroys what it replaces: faults, links, refusals,
// signals and owners.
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

#include "console/exit_steps.h"
#include "console/terminal.h"
#include "tests/support/text_files.h"
#include "tests/support/text_references.h"
#include "textfile/textfile.h"

namespace {

// Copies "source" to "destination" as the copiers do; true when it succeeded.
bool copy_file(const std::string& source, const std::string& destination) {
  TextFile* from = open_text(source.c_str(), "r");
  if (from == nullptr) return false;
  TextFile* to = open_copy(destination.c_str(), from);
  if (to == nullptr) {
    // Closing the source may change errno, and the callers check the value that open_copy left.
    int error = errno;
    close_text(from);
    errno = error;
    return false;
  }
  // An empty block ends the loop at the end of the source and also after a read error. A failed
  // write leaves it early. In each case close_copy still runs, and its result tells whether the
  // copy succeeded.
  for (auto block = text_block(from); !block.empty(); block = text_block(from))
    if (!text_write(to, block)) break;
  return close_copy(from, to);
}

// The names in a directory, sorted.
std::vector<std::string> listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no set order, so they are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// "text" as a regular expression that matches just it.
std::string literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    // A file name such as "a.b" becomes "a\.b", so that the dot cannot match some other character.
    if (std::strchr(".[]{}()\\*+?|^$", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// A fresh, empty directory for one case, made the current one so that file
// names stay short enough for messages to quote them whole.
// The one line file_failed writes, as a death test's pattern.
std::string failure_line(const std::string& message) {
  // The anchors make the pattern cover the whole output: one more line before or after the message
  // fails the test.
  std::string pattern = "^";
  pattern += literally("copy_test: " + message);
  pattern += "\n$";
  return pattern;
}

// Empties and recreates a directory below the test binary's own and makes it the current one, so a
// name can be used again by a later case. The current directory belongs to the whole process:
// relative names hold while the object lives, and its end moves back to the parent.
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
// Writes what the budget still covers, then fails as a full disk does. A write larger than the
// rest is cut to it, so the caller first sees a short write and gets ENOSPC on its next call.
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
// With good_reads at 1 the first read goes through and the second fails; the count then stays
// below 1, so later reads fail too.
ssize_t read_fails_later(int fd, void* data, std::size_t size) {
  if (good_reads-- > 0) return ::read(fd, data, size);
  errno = EIO;
  return -1;
}
int failing_fd = -1;
int close_fails_for_one(int fd) {
  // The descriptor is really closed even when a failure is reported, so the test leaks none.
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
  // Remembered so that close_fails_for_one fails for the copy and lets the source close normally.
  failing_fd = fd;
  return fd;
}

}  // namespace

TEST(TextFile, FailedCopyLeavesTheDestinationAsItWas) {
  // Each fault replaces entries of the system_calls table and sets the counters they use. The
  // lambdas capture nothing, which lets them convert to plain function pointers.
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
  // One MiB, so the budget of 300000 bytes runs out in the middle of the copy. It holds no Ctrl-Z,
  // which would end the reading early.
  std::string source = random_bytes(1 << 20, 5, false);
  for (const auto& fault : faults) {
    // With an old destination its content must survive; without one, no file may appear. The
    // listing also shows a temporary file left behind.
    for (bool existed : {true, false}) {
      Fresh here("fault");
      write_file("src", source);
      if (existed) write_file("dst", "old\r\n");
      SystemCalls saved = system_calls;
      fault.arm();
      errno = 0;
      bool copied = copy_file("src", "dst");
      // Taken at once, before restoring the table or running a check can change errno.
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
      // An existing destination that cannot get a temporary file beside it has a longer message; a
      // new one reports the bare reason.
      if (fault.error == EACCES && existed)
        reason = "no temporary file can be made beside it: " + reason;
      // file_failed gets no argument and must name the file from what the failed copy left. It
      // ends the process, so the death test runs it in a child.
      EXPECT_EXIT(file_failed(), ::testing::ExitedWithCode(1),
                  failure_line(std::string(fault.failed) + ": " + reason))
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
  // A new file gets 0666 without the bits of 027, which is 0640. The target's 0604 would lose its
  // last digit under this mask, so finding it unchanged shows that the old mode was carried over.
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
    // stat follows links, so the mode is that of the file itself; the links are checked by
    // read_symlink below.
    ASSERT_EQ(stat(file.name, &status), 0) << file.name;
    EXPECT_EQ(status.st_mode & 07777, file.mode) << file.name;
    EXPECT_EQ(read_file(file.name), "new\r\n") << file.name;
  }
  // The links stay links, and no temporary file is left in either directory.
  EXPECT_EQ(std::filesystem::read_symlink("link"), "elsewhere/target");
  EXPECT_EQ(std::filesystem::read_symlink("link-to-link"), "link");
  EXPECT_EQ(listing("."), (std::vector<std::string>{"elsewhere", "fresh", "kept", "link",
                                                    "link-to-link", "src"}));
  // The link chain ends in this directory, so it is searched for leftovers as well as the current
  // one.
  EXPECT_EQ(listing("elsewhere"), std::vector<std::string>{"target"});
  // Not a regular file: written in place.
  EXPECT_TRUE(copy_file("src", "/dev/null"));
}

TEST(TextFile, CopyIsRefusedAndNothingChanges) {
  Fresh here("refused");
  write_file("src", "keep me\r\n");
  std::filesystem::create_directory("dir");
  // A hard link has its own name but the same file behind it, so comparing paths would not notice
  // it.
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
  // Compared after each refusal: it would show a temporary file, a created "missing" or a removed
  // link.
  auto before = listing(".");
  for (const auto& c : cases) {
    // Cleared so that the value from the case before cannot pass for this one.
    errno = 0;
    EXPECT_FALSE(copy_file("src", c.destination)) << c.destination;
    EXPECT_EQ(errno, c.error) << c.destination;
    EXPECT_EXIT(file_failed(), ::testing::ExitedWithCode(1), failure_line(c.reason))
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
  // The child leaves through _exit on every path that is not a signal, so it never returns into
  // the test runner. Its status tells the outcomes apart: 0 for a finished copy, 3 when the copy
  // could not be opened, 4 when closing it failed.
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
      // Sent after the first block, so the clean-up has a partly written file to remove. When the
      // signal is ignored, raise returns and the loop goes on.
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
  // Ignored signals are inherited from the parent process, so without this the result would depend
  // on how the tests were started.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(signal_number, SIG_DFL);
}
void ignore_term() {
  defaults();
  signal(SIGTERM, SIG_IGN);
}
void previous_handler(int) {
  // A status used nowhere else here, which proves that this handler ran; _exit may be called
  // inside a signal handler.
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
    // The child must die of the signal itself, not exit with a status, so that its parent can see
    // what ended it.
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
    // Status 42 comes from previous_handler, and the listing shows that the temporary file was
    // gone as well.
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
    // Reading drops carriage returns and writing puts one before each line feed, so "a\rb\n"
    // arrives as "ab\r\n". The comparison sits inside EXPECT_TRUE, so a failure does not print
    // megabytes of text.
    EXPECT_TRUE(read_file("dst") == with_returns(read_from_file(source)));
    EXPECT_EQ(listing("."), (std::vector<std::string>{"dst", "src"}));
  }
}

TEST(TextFile, ACopyLeavesTheSignalHandlersAsTheyWere) {
  Fresh here("handlers");
  defaults();
  write_file("src", "x");
  // Both ways out of a copy are tried, the finished one first, so the failing one meets an
  // existing "dst".
  for (bool fails : {false, true}) {
    SystemCalls saved = system_calls;
    // The comma joins both assignments into one statement, so both depend on the condition.
    if (fails) system_calls.write = disk_full_after_budget, write_budget = 0;
    EXPECT_EQ(copy_file("src", "dst"), !fails);
    system_calls = saved;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      struct sigaction now;
      // With a null new action, sigaction reports the current handler and changes nothing.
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
  // Set after chown, which may clear the set-group-ID bit, the 02000 in this mode. The same holds
  // for a copy that restores owner and mode, and the check of 02750 below would show the bit lost.
  ASSERT_EQ(chmod("theirs", 02750), 0);
  EXPECT_TRUE(copy_file("src", "theirs"));
  struct stat status;
  ASSERT_EQ(stat("theirs", &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(status.st_mode & 07777, 02750u);
  EXPECT_EQ(read_file("theirs"), "new");
}

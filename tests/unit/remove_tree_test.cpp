// A case's working directory removed whatever a program left in it.
#include "grading/casework/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The iterator's own descriptor is counted too; two calls compared with each other cancel it out.
int open_descriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) count++;
  return count;
}

fs::path fresh_directory() {
  // mkdtemp writes the chosen name over the X's, so it needs a string it may change.
  std::string pattern = (fs::temp_directory_path() / "remove-tree.XXXXXX").string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return pattern;
}

// "depth" directories one inside the other, each holding a file; every
// tenth shut (mode 0) and every seventh read-only, as a program may leave them.
void nest(const fs::path& top, int depth) {
  // Each step is relative to an open directory: 10000 levels of "/d" make a path of 20000 bytes,
  // more than PATH_MAX lets one call take.
  int at = open(top.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < depth; level++) {
    ASSERT_EQ(mkdirat(at, "d", 0700), 0);
    const int file = openat(at, "f", O_WRONLY | O_CREAT, 0600);
    close(file);
    const int below = openat(at, "d", O_RDONLY | O_DIRECTORY);
    // Levels 9, 19 and so on get mode 0, levels 6, 13 and so on 0500; at 69 both tests hold and
    // the first wins, giving 0.
    const mode_t mode = level % 10 == 9 ? 0 : level % 7 == 6 ? 0500 : 0700;
    ASSERT_EQ(fchmodat(at, "d", mode, 0), 0);
    close(at);
    at = below;
  }
  close(at);
}

}  // namespace

TEST(RemoveTree, TenThousandLevelsGoWithFewDescriptors) {
  const fs::path top = fresh_directory();
  nest(top, 10000);
  // Wide too: a thousand names beside the first level.
  for (int i = 0; i < 1000; i++) close(open((top / std::to_string(i)).c_str(), O_CREAT, 0600));
  const int before = open_descriptors();
  rlimit limit{}, kept{};
  getrlimit(RLIMIT_NOFILE, &kept);
  // Only the soft limit drops, far below one descriptor a level; lowering the hard one as well
  // would keep an unprivileged process from restoring it below.
  limit.rlim_cur = 64, limit.rlim_max = kept.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  remove_tree(top);
  setrlimit(RLIMIT_NOFILE, &kept);
  EXPECT_FALSE(fs::exists(top));
  EXPECT_EQ(open_descriptors(), before);
}

TEST(RemoveTree, ALinkLeadingOutIsRemovedNotFollowed) {
  const fs::path top = fresh_directory(), outside = fresh_directory();
  close(open((outside / "kept").c_str(), O_CREAT, 0600));
  fs::create_directory_symlink(outside, top / "out");
  fs::create_directories(top / "a" / "b");
  fs::create_directory_symlink(outside, top / "a" / "b" / "out");
  // Neither file nor directory: opening a pipe to read would block until a writer came.
  mkfifo((top / "a" / "pipe").c_str(), 0600);
  remove_tree(top);
  EXPECT_FALSE(fs::exists(top));
  EXPECT_TRUE(fs::exists(outside / "kept"));
  fs::remove_all(outside);
}

TEST(RemoveTree, ANameAlreadyThereDoesNotStopTheMoveUp) {
  const fs::path top = fresh_directory();
  // Both names are taken beforehand, the first by a directory that is not empty.
  fs::create_directories(top / ".removed-0" / "x");
  fs::create_directory(top / ".removed-1");
  nest(top, 200);
  remove_tree(top);
  EXPECT_FALSE(fs::exists(top));
}

// remove_tree.cpp: a walk with a bounded stack of open directories,
// unlinkat by descriptor so no path grows with the depth.
#include "grading/casework/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Directories open at once; one further down is moved up to the top. Each
// case being graded may be removing its own at the same time.
constexpr std::size_t deepest = 8;

// One open directory, read a block of entries at a time.
struct Level {
  int fd = -1;
  // The kernel lays the entries out at the alignment of a dirent64.
  alignas(dirent64) std::array<char, 4096> block{};
  long filled = 0, at = 0;
  std::string entered;  // the subdirectory being removed below it

  const dirent64* next() {
    for (;;) {
      if (at >= filled) {
        filled = syscall(SYS_getdents64, fd, block.data(), block.size());
        at = 0;
        if (filled <= 0) return nullptr;
      }
      const auto* entry = reinterpret_cast<const dirent64*>(block.data() + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        return entry;
    }
  }
};

int open_directory(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool is_directory(int at, const dirent64& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat info;
  return fstatat(at, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

// Moves the directory "name" to a fresh name in "top".
bool move_up(int at, const char* name, int top, unsigned long& moved) {
  for (;;) {
    const std::string beside = ".removed-" + std::to_string(moved++);
    if (renameat2(at, name, top, beside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST) return false;
  }
}

// One walk of the tree under "top": removes what it can and moves what lies
// too deep up into "top". True when it changed anything.
bool one_pass(int top, unsigned long& moved) {
  bool changed = false;
  std::vector<Level> stack(1);
  stack.reserve(deepest);
  stack[0].fd = dup(top);
  if (stack[0].fd < 0) return false;
  lseek(stack[0].fd, 0, SEEK_SET);
  while (!stack.empty()) {
    Level& level = stack.back();
    const dirent64* entry = level.next();
    if (entry == nullptr) {
      close(level.fd);
      stack.pop_back();
      if (!stack.empty() &&
          unlinkat(stack.back().fd, stack.back().entered.c_str(), AT_REMOVEDIR) == 0)
        changed = true;
      continue;
    }
    const char* name = entry->d_name;
    if (!is_directory(level.fd, *entry)) {
      changed |= unlinkat(level.fd, name, 0) == 0;
      continue;
    }
    if (unlinkat(level.fd, name, AT_REMOVEDIR) == 0) {
      changed = true;
      continue;
    }
    // A directory the program shut is opened up; its owner may.
    (void)!fchmodat(level.fd, name, S_IRWXU, 0);
    if (stack.size() == deepest) {
      changed |= move_up(level.fd, name, top, moved);
      continue;
    }
    const int below = open_directory(level.fd, name);
    if (below < 0) continue;
    level.entered = name;
    stack.emplace_back().fd = below;
  }
  return changed;
}

}  // namespace

void remove_tree(const std::filesystem::path& directory) noexcept {
  chmod(directory.c_str(), S_IRWXU);
  const int top = open_directory(AT_FDCWD, directory.c_str());
  if (top < 0) {
    unlink(directory.c_str());
    return;
  }
  unsigned long moved = 0;
  while (one_pass(top, moved)) {
  }
  close(top);
  rmdir(directory.c_str());
}

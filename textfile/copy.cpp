// copy.cpp: the copy that never destroys what it replaces. A regular
// destination is written to a temporary file beside it, renamed over it at
// the close; an exit step removes the temporary file if the program ends
// before.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/exit_steps.h"
#include "console/system_calls.h"
#include "textfile/textfile.h"
#include "textfile/textfile_internal.h"

using namespace text_streams;

namespace {

// While a temporary copy file exists, its path is here (empty otherwise), and
// an exit step removes it: at exit, or when a signal ends the program.
char temporary_path[PATH_MAX];
int removal_step = -1;

// Async-signal-safe.
void remove_leftover() {
  if (temporary_path[0] != '\0') system_calls.unlink(temporary_path);
  temporary_path[0] = '\0';
}

// Creates ".NAME.XXXXXX" (exclusive, mode 0600) beside "target", with the
// signals held off so the handler never sees half a path; -1 on failure.
int make_temporary(const std::string& target) {
  std::size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 200);
  std::string pattern = directory + "." + base + ".XXXXXX";
  if (pattern.size() >= sizeof temporary_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  sigset_t held = exit_signals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  std::memcpy(temporary_path, pattern.c_str(), pattern.size() + 1);
  int fd = system_calls.make_temporary(temporary_path, O_CLOEXEC);
  int error = errno;
  if (fd < 0)
    temporary_path[0] = '\0';
  else
    removal_step = push_exit_step(remove_leftover, StepSafety::signal_safe);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return fd;
}

// Gives the temporary file the permission bits of the file it replaces (or
// those a new file gets) and, where the user may set it, its owner.
bool take_over_status(int fd, const struct stat* replaced_file) {
  if (replaced_file == nullptr) {
    mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  mode_t mode = replaced_file->st_mode & 07777;
  if (fchown(fd, replaced_file->st_uid, replaced_file->st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), replaced_file->st_gid) != 0)
    mode &= ~static_cast<mode_t>(06000);  // set-id bits never pass to another owner
  return fchmod(fd, mode) == 0;
}

// Renamed, and forgotten by the signal handler, in one step; false, errno
// saying why, when the rename fails.
bool rename_temporary(const TextFile* file) {
  sigset_t held = exit_signals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  bool renamed = system_calls.rename(file->temporary.c_str(), file->target.c_str()) == 0;
  int error = errno;
  if (renamed) temporary_path[0] = '\0';
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return renamed;
}

// The copy is over: its temporary file is removed (unless it was renamed)
// and so is its exit step.
void forget_temporary(const TextFile* file, bool remove) {
  if (file->temporary.empty()) return;
  if (remove) system_calls.unlink(file->temporary.c_str());
  temporary_path[0] = '\0';
  drop_exit_step(removal_step);
}

// A copy's close: renamed over its destination when all went well, else its
// temporary file removed; either way its exit step goes.
void finish_copy(TextFile* file) {
  if (file->error == 0 && !rename_temporary(file)) file->error = errno;
  forget_temporary(file, file->error != 0);
}

// The copy of a regular file goes to a temporary file beside "target", the
// file it will replace ("replaced_file", null when there is none yet).
TextFile* open_temporary(const char* name, const std::string& target,
                         const struct stat* replaced_file) {
  int fd = make_temporary(target);
  if (fd < 0) {
    int error = errno;
    if (replaced_file == nullptr)
      fail_with_errno(name, error);
    else
      fail(
          quote_answer(name) + ": no temporary file can be made beside it: " + std::strerror(error),
          error);
    return nullptr;
  }
  TextFile* file = make_stream(fd, true, name);
  file->temporary = temporary_path;
  file->target = target;
  file->finish = finish_copy;
  if (!take_over_status(fd, replaced_file)) {
    int error = errno;
    system_calls.close(fd);
    forget_temporary(file, true);
    free_stream(file);
    fail_with_errno(name, error);
    return nullptr;
  }
  return file;
}

}  // namespace

TextFile* open_copy(const char* name, const TextFile* source) {
  std::string same =
      quote_answer(source->name) + " and " + quote_answer(name) + " are the same file";
  struct stat from, to, link;
  if (system_calls.fstat(source->fd, &from) != 0) {
    fail_with_errno(source->name, errno);
    return nullptr;
  }
  // Opening for writing neither creates nor empties: it shows what the
  // destination is and whether it may be written.
  int fd = system_calls.open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0 && errno == ENOENT) {
    if (lstat(name, &link) == 0) {
      fail(quote_answer(name) + ": " + std::strerror(ENOENT) +
               " (a symbolic link to no file, left as it is)",
           ENOENT);
      return nullptr;
    }
    if (name[0] == '\0' || std::string_view(name).ends_with('/')) {
      fail_with_errno(name, name[0] == '\0' ? ENOENT : EISDIR);
      return nullptr;
    }
    return open_temporary(name, name, nullptr);
  }
  if (fd < 0) {
    int error = errno;
    if (same_file(source, name))
      fail(same, EEXIST);
    else
      fail_with_errno(name, error);
    return nullptr;
  }
  if (system_calls.fstat(fd, &to) != 0) {
    int error = errno;
    system_calls.close(fd);
    fail_with_errno(name, error);
    return nullptr;
  }
  if (same_inode(from, to)) {
    system_calls.close(fd);
    fail(same, EEXIST);
    return nullptr;
  }
  if (!S_ISREG(to.st_mode)) {       // a device, a pipe, a terminal: written in place
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
    return make_stream(fd, true, name);
  }
  system_calls.close(fd);
  // A symbolic link stays a link: the file it points to is replaced.
  std::string target = name;
  if (lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(name, resolved) == nullptr) {
      fail_with_errno(name, errno);
      return nullptr;
    }
    target = resolved;
  }
  return open_temporary(name, target, &to);
}

bool close_copy(TextFile* source, TextFile* copy) {
  if (close_text(source)) return close_text(copy);
  std::string reason = last_failure();
  int error = errno;
  copy->error = error;  // the copy is thrown away
  close_text(copy);
  fail(reason, error);
  return false;
}

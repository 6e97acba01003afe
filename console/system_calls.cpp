/*
 * Keeps the replaceable table of system calls and two helpers for writing. Both helpers call
 * through it, so a swapped entry changes them too. The fcntl in open_for_writing bypasses it.
 */
#include "console/system_calls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The system's open is variadic, so its address does not fit the table's three-argument pointer.
int open_file(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

}  // namespace

// Both are set before any code runs, the start-up code that runs before main included.
extern constexpr SystemCalls real_system_calls = {::read,      ::write,     open_file, ::close,
                                                  ::rename,    ::mkostemp,  ::unlink,  ::fstat,
                                                  ::tcgetattr, ::tcsetattr, ::isatty};
constinit SystemCalls system_calls = real_system_calls;

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = system_calls.write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, since retrying it could loop forever.
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

int open_for_writing(const char* path, int flags) {
  int fd = system_calls.open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0666);
  if (fd >= 0) fcntl(fd, F_SETFL, 0);
  return fd;
}

// system_calls.h: the one seam between the layer and the system. Every read,
// write, open, close, rename, temporary file, unlink, fstat, terminal setting
// and terminal test of the console, the text files and the graphics screen
// goes through system_calls, so a unit test can make any of them fail, or
// capture what is written (tests/support/output_capture.h).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

struct SystemCalls {
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* buffer, std::size_t size);
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*make_temporary)(char* pattern, int flags);  // as mkostemp
  int (*unlink)(const char* path);
  int (*fstat)(int fd, struct stat* status);
  int (*get_terminal_mode)(int fd, termios* mode);                  // as tcgetattr
  int (*set_terminal_mode)(int fd, int when, const termios* mode);  // as tcsetattr
  int (*is_terminal)(int fd);                                       // as isatty
};
extern SystemCalls system_calls;

// The calls as the system makes them.
extern const SystemCalls real_system_calls;

// Writes all of "data" to "fd", retrying after interruptions and short
// writes; false on an error, errno saying why. Safe in a signal handler.
bool write_all(int fd, const char* data, std::size_t size);

// Opens "path" to write it (with O_CREAT and "flags"), without blocking while
// it opens, so a FIFO nobody reads is an error, not a hang; writes to it then
// block as usual. -1 on failure, errno saying why.
int open_for_writing(const char* path, int flags);

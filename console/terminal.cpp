#include "terminal.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <termios.h>
#include <unistd.h>

SystemCalls system_calls = {::read, ::write};

namespace terminal {
namespace {

termios saved_mode;
volatile std::sig_atomic_t mode_changed = 0;

void restore_mode() {
  if (mode_changed) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
    mode_changed = 0;
  }
}

void restore_and_reraise(int signal_number) {
  restore_mode();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Registered once, before the first change of mode.
void register_restore() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(restore_mode);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, restore_and_reraise);
}

// Keys that came in the same read as the last one, waiting for the next key wait.
unsigned char pending_keys[64];
std::size_t pending_count = 0;

}  // namespace

bool input_is_terminal() {
  static const bool is = isatty(STDIN_FILENO);
  return is;
}

bool output_is_terminal() {
  static const bool is = isatty(STDOUT_FILENO);
  return is;
}

std::string clear_sequence() { return "\x1b[H\x1b[2J"; }

std::string move_sequence(int x, int y) {
  return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = system_calls.write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

std::size_t read_input(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = system_calls.read(STDIN_FILENO, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

int read_key() {
  if (pending_count == 0) {
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return -1;
    register_restore();
    termios raw = saved_mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    mode_changed = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    ssize_t got;
    do got = system_calls.read(STDIN_FILENO, pending_keys, sizeof pending_keys);
    while (got < 0 && errno == EINTR);
    restore_mode();
    if (got <= 0) return -1;
    pending_count = static_cast<std::size_t>(got);
  }
  int key = pending_keys[0];
  std::size_t used = key_length(pending_keys, pending_count);
  std::memmove(pending_keys, pending_keys + used, pending_count - used);
  pending_count -= used;
  return key;
}

std::size_t key_length(const unsigned char* bytes, std::size_t count) {
  if (count == 0) return 0;
  std::size_t length = 1;
  if (bytes[0] == 0x1b && count > 1 && bytes[1] == '[') {
    length = 2;
    while (length < count && !(bytes[length] >= 0x40 && bytes[length] <= 0x7e)) ++length;
    ++length;
  } else if (bytes[0] == 0x1b && count > 1 && bytes[1] == 'O') {
    length = 3;
  } else if (bytes[0] >= 0xc0) {
    length = bytes[0] >= 0xf0 ? 4 : bytes[0] >= 0xe0 ? 3 : 2;
  }
  return length < count ? length : count;
}

}  // namespace terminal

#include "console/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/exit_steps.h"
#include "console/system_calls.h"

namespace terminal {
namespace {

termios saved_mode;  // the terminal's own mode, taken at the start of each key wait
termios key_mode;    // the same without canonical mode and echo: one key per read
volatile std::sig_atomic_t in_key_wait = 0;

void say(const std::string& message) {
  std::string line = error_line(message);
  write_all(STDERR_FILENO, line.data(), line.size());
}

// A descriptor the caller closed would go to the next file opened (a trace,
// a copy's destination) and the console's output with it.
void open_closed_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (system_calls.open("/dev/null", O_RDWR, 0) == fd)
      continue;  // the lowest free descriptor: this one
    say(std::string("cannot open /dev/null: ") + std::strerror(errno));
    _exit(1);
  }
}

// Installs "handler" for "signal_number", unless the caller ignored that signal.
void handle(int signal_number, void (*handler)(int)) {
  struct sigaction current;
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

// Ctrl-Z: the terminal's own mode back, then stop. The program stops inside
// sigprocmask and carries on from there.
void stop(int) {
  int saved_errno = errno;
  if (in_key_wait) system_calls.set_terminal_mode(STDIN_FILENO, TCSANOW, &saved_mode);
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  handle(SIGTSTP, stop);
  // Also when no stop came (an orphaned process group is not stopped).
  if (in_key_wait) system_calls.set_terminal_mode(STDIN_FILENO, TCSANOW, &key_mode);
  errno = saved_errno;
}

// Carrying on after a stop (fg, or kill -CONT after SIGSTOP): a key wait under
// way gets its key mode back.
void resume(int) {
  int saved_errno = errno;
  if (in_key_wait) system_calls.set_terminal_mode(STDIN_FILENO, TCSANOW, &key_mode);
  errno = saved_errno;
}

// Made on first use: start runs before the file's own objects are made.
std::string& small_terminal_warning() {
  static std::string warning;
  return warning;
}

// The screens need 80 columns and 25 rows: the warning for the terminal's
// size now, or "" when it is large enough or not known.
std::string warning_of_size_now() {
  winsize size;
  if (!system_calls.is_terminal(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
    return "";
  if (size.ws_col == 0 || size.ws_row == 0) return "";  // the size is not known
  if (size.ws_col >= 80 && size.ws_row >= 25) return "";
  return "the terminal has " + std::to_string(size.ws_col) + " columns and " +
         std::to_string(size.ws_row) + " rows; the screens need 80 columns and 25 rows";
}

void warn_if_small() {
  small_terminal_warning() = warning_of_size_now();
  if (!small_terminal_warning().empty()) say(small_terminal_warning());
}

// Keys that came in the same read as the last one, waiting for the next key wait.
unsigned char pending_keys[64];
std::size_t pending_count = 0;
bool keys_ended = false;

}  // namespace

void start() {
  open_closed_standard_descriptors();
  push_exit_step(restore, StepSafety::signal_safe);
  handle(SIGTSTP, stop);
  handle(SIGCONT, resume);
  warn_if_small();
}

// A terminal resized during the run is named as it is now; one made large
// enough needs no word more.
const std::string& size_warning() {
  if (!small_terminal_warning().empty()) small_terminal_warning() = warning_of_size_now();
  return small_terminal_warning();
}

// The shell's prompt comes next on the terminal: the line feed is written.
void end_last_line() {
  write_all(STDOUT_FILENO, "\n", 1);
}

bool error_shares_the_screen() {
  static const bool shares = system_calls.is_terminal(STDERR_FILENO);
  return shares;
}

// In canonical mode the terminal counts whole lines only: the count is taken
// with canonical mode off for that moment, so a line begun counts too.
bool discard_typed_input() {
  termios mode;
  if (!input_is_terminal() || system_calls.get_terminal_mode(STDIN_FILENO, &mode) != 0)
    return false;
  termios counting = mode;
  counting.c_lflag &= ~ICANON;
  int waiting = 0;
  system_calls.set_terminal_mode(STDIN_FILENO, TCSANOW, &counting);
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) waiting = 0;
  tcflush(STDIN_FILENO, TCIFLUSH);
  system_calls.set_terminal_mode(STDIN_FILENO, TCSANOW, &mode);
  return waiting > 0;
}

bool input_is_terminal() {
  static const bool is = system_calls.is_terminal(STDIN_FILENO);
  return is;
}

bool output_is_terminal() {
  static const bool is = system_calls.is_terminal(STDOUT_FILENO);
  return is;
}

bool write_all(int fd, const char* data, std::size_t size) {
  return ::write_all(fd, data, size);
}

std::size_t read_input(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = system_calls.read(STDIN_FILENO, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

std::size_t read_input_unshown(char* buffer, std::size_t size) {
  return read_input(buffer, size);
}

void show_page() {}

void restore() {
  if (in_key_wait) {
    in_key_wait = 0;
    system_calls.set_terminal_mode(STDIN_FILENO, TCSAFLUSH, &saved_mode);
  }
}

int read_key() {
  if (pending_count == 0) {
    if (keys_ended || system_calls.get_terminal_mode(STDIN_FILENO, &saved_mode) != 0) return -1;
    key_mode = saved_mode;
    key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    in_key_wait = 1;  // both modes are ready for the handlers
    system_calls.set_terminal_mode(STDIN_FILENO, TCSANOW, &key_mode);
    ssize_t got;
    do got = system_calls.read(STDIN_FILENO, pending_keys, sizeof pending_keys);
    while (got < 0 && errno == EINTR);
    restore();
    if (got <= 0) {
      keys_ended = true;
      return -1;
    }
    pending_count = static_cast<std::size_t>(got);
  }
  int key = pending_keys[0];
  std::size_t used = key_length(pending_keys, pending_count);
  std::memmove(pending_keys, pending_keys + used, pending_count - used);
  pending_count -= used;
  return key;
}

}  // namespace terminal

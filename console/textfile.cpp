// textfile.cpp: text streams over 64 KiB blocks. A block read has its
// carriage returns dropped, and a block written has its line feeds widened,
// sixteen bytes at a time where the processor allows it.
#include "textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "console.h"
#include "terminal.h"

namespace {

constexpr std::size_t read_size = 65536;    // a block read: fits the processor's nearer caches
constexpr std::size_t write_size = 262144;  // fewer, larger writes cost the system less
constexpr std::size_t slack = 32;           // room past a block for the last 16-byte store
constexpr unsigned char ctrl_z = 26;

// Copies "count" bytes to "out" without their carriage returns, one by one;
// returns the place after them.
unsigned char* drop_returns_bytewise(const unsigned char* from, std::size_t count,
                                     unsigned char* out) {
  for (std::size_t i = 0; i < count; i++) {
    *out = from[i];
    out += from[i] != '\r';
  }
  return out;
}

// Copies "count" bytes to "out" with a carriage return before each line feed.
unsigned char* widen_bytewise(const unsigned char* from, std::size_t count, unsigned char* out) {
  for (std::size_t i = 0; i < count; i++) {
    *out = '\r';
    out += from[i] == '\n';
    *out++ = from[i];
  }
  return out;
}

#ifdef __SSE2__
// Sixteen bytes at a time. Most 16-byte pieces of text hold at most one line
// end; such a piece is mended in the register without a branch: the bytes
// from the line end on shift by one place, down (dropping the carriage
// return) or up (making room for one). Pieces with two or more go byte by
// byte. A store may write up to 16 bytes past the place returned; dropping
// works in place ("out" may be "from"), as each piece is loaded before it is
// stored over.

// 17 zero bytes, then 16 bytes of ones: 16 bytes loaded from it mark the
// places from some place on.
const std::array<unsigned char, 33> ramp = [] {
  std::array<unsigned char, 33> bytes{};
  std::fill(bytes.begin() + 17, bytes.end(), 0xff);
  return bytes;
}();

// The places from "first" on (none when "first" is 16), and those after it.
__m128i from_place(int first) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(ramp.data() + 17 - first));
}
__m128i after_place(int first) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(ramp.data() + 16 - first));
}

// The first marked byte of a 16-bit mask, or 16 when none is marked.
int first_of(unsigned mask) {
  return std::countr_zero(mask | 0x10000u);
}

unsigned char* drop_returns(const unsigned char* from, std::size_t count, unsigned char* out) {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    unsigned mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
    if ((mask & (mask - 1)) != 0) {
      out = drop_returns_bytewise(from + i, 16, out);
      continue;
    }
    __m128i after = from_place(first_of(mask));
    __m128i kept = _mm_or_si128(_mm_andnot_si128(after, bytes),
                                _mm_and_si128(after, _mm_srli_si128(bytes, 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), kept);
    out += 16 - (mask != 0);
  }
  return drop_returns_bytewise(from + i, count - i, out);
}

unsigned char* widen(const unsigned char* from, std::size_t count, unsigned char* out) {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    __m128i feeds = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(feeds));
    if ((mask & (mask - 1)) != 0) {
      out = widen_bytewise(from + i, 16, out);
      continue;
    }
    // The line feed (10) becomes the carriage return (13); what follows moves up.
    __m128i with_return = _mm_add_epi8(bytes, _mm_and_si128(feeds, _mm_set1_epi8(3)));
    __m128i after = after_place(first_of(mask));
    __m128i widened = _mm_or_si128(_mm_andnot_si128(after, with_return),
                                   _mm_and_si128(after, _mm_slli_si128(bytes, 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), widened);
    out[16] = from[i + 15];  // pushed out of the register by the carriage return
    out += 16 + (mask != 0);
  }
  return widen_bytewise(from + i, count - i, out);
}
#else
unsigned char* drop_returns(const unsigned char* from, std::size_t count, unsigned char* out) {
  return drop_returns_bytewise(from, count, out);
}

unsigned char* widen(const unsigned char* from, std::size_t count, unsigned char* out) {
  return widen_bytewise(from, count, out);
}
#endif

void keep_error(TextFile* file, int error) {
  if (file->error == 0) file->error = error != 0 ? error : EIO;
  if (file->writing) file->end = file->buffer;  // every later write takes the slow path and fails
  file->ended = true;
}

// Writes out the buffered bytes; after a failure they are dropped.
void flush(TextFile* file) {
  std::size_t count = static_cast<std::size_t>(file->next - file->buffer);
  file->next = file->buffer;
  if (file->error != 0 || count == 0) return;
  errno = 0;
  if (!terminal::write_all(file->fd, reinterpret_cast<const char*>(file->buffer), count))
    keep_error(file, errno);
}

// Reads the next block and keeps its characters; false at the end.
bool fill(TextFile* file) {
  file->next = file->end = file->buffer;
  while (!file->ended && !file->writing) {
    ssize_t got;
    do got = system_calls.read(file->fd, file->buffer, read_size);
    while (got < 0 && errno == EINTR);
    if (got < 0) keep_error(file, errno);
    if (got <= 0) break;
    std::size_t count = static_cast<std::size_t>(got);
    if (auto* stop = static_cast<unsigned char*>(std::memchr(file->buffer, ctrl_z, count))) {
      count = static_cast<std::size_t>(stop - file->buffer);
      file->ended = true;  // nothing after a Ctrl-Z is read
    }
    file->end = drop_returns(file->buffer, count, file->buffer);
    if (file->next < file->end) return true;
  }
  file->ended = true;
  return false;
}

}  // namespace

FileCalls file_calls = {::mkostemp, ::close, ::rename};

namespace {

// Why the last opening or closing failed, as file_failed reports it.
std::string failure;

void fail(const std::string& reason, int error) {
  failure = reason;
  errno = error;
}

void fail_with_errno(const std::string& name, int error) {
  fail(quote_answer(name) + ": " + std::strerror(error), error);
}

TextFile* make_stream(int fd, bool writing, const std::string& name) {
  TextFile* file = new TextFile;
  file->fd = fd;
  file->writing = writing;
  file->name = name;
  file->buffer = new unsigned char[(writing ? write_size : read_size) + slack]();
  file->next = file->buffer;
  file->end = writing ? file->buffer + write_size : file->buffer;
  return file;
}

void free_stream(TextFile* file) {
  delete[] file->buffer;
  delete file;
}

// While a temporary copy file exists, its path is here (empty otherwise), and
// these signals remove it before the program ends by them. A signal ignored
// when the copy began stays ignored.
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr std::size_t signal_count = std::size(cleanup_signals);
char temporary_path[PATH_MAX];
struct sigaction previous[signal_count];
bool replaced[signal_count];

void put_back_handlers() {
  for (std::size_t i = 0; i < signal_count; i++)
    if (replaced[i]) {
      sigaction(cleanup_signals[i], &previous[i], nullptr);
      replaced[i] = false;
    }
}

// Async-signal-safe: removes the file, puts back the handler that was there
// before and raises the signal again, which that handler gets on return.
void remove_and_reraise(int signal_number) {
  int saved_errno = errno;  // for the program, should that handler return
  if (temporary_path[0] != '\0') unlink(temporary_path);
  temporary_path[0] = '\0';
  put_back_handlers();
  raise(signal_number);
  errno = saved_errno;
}

// At exit a temporary file still there is removed as well.
void remove_leftover() {
  if (temporary_path[0] != '\0') unlink(temporary_path);
  temporary_path[0] = '\0';
}

sigset_t cleanup_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : cleanup_signals) sigaddset(&set, s);
  return set;
}

void install_handlers() {
  static bool registered = false;
  if (!registered) std::atexit(remove_leftover);
  registered = true;
  struct sigaction ours {};
  ours.sa_handler = remove_and_reraise;
  ours.sa_mask = cleanup_set();
  for (std::size_t i = 0; i < signal_count; i++) {
    sigaction(cleanup_signals[i], nullptr, &previous[i]);
    replaced[i] = previous[i].sa_handler != SIG_IGN;
    if (replaced[i]) sigaction(cleanup_signals[i], &ours, nullptr);
  }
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
  sigset_t held = cleanup_set(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  std::memcpy(temporary_path, pattern.c_str(), pattern.size() + 1);
  int fd = file_calls.make_temporary(temporary_path, O_CLOEXEC);
  int error = errno;
  if (fd < 0) temporary_path[0] = '\0';
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return fd;
}

// The copy is over: its temporary file is removed (unless it was renamed)
// and the handlers are put back.
void forget_temporary(const TextFile* file, bool remove) {
  if (file->temporary.empty()) return;
  if (remove) unlink(file->temporary.c_str());
  temporary_path[0] = '\0';
  put_back_handlers();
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

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

TextFile* open_text(const char* name, const char* mode) {
  bool writing = std::strcmp(mode, "w") == 0;
  if (!writing && std::strcmp(mode, "r") != 0) {
    fail_with_errno(name, EINVAL);
    return nullptr;
  }
  struct stat status;
  bool existed = stat(name, &status) == 0;
  int fd = writing ? open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                   : open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail_with_errno(name, errno);
    return nullptr;
  }
  if (!writing && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    fail_with_errno(name, EISDIR);
    return nullptr;
  }
  if (writing) std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
  TextFile* file = make_stream(fd, writing, name);
  file->created = writing && !existed;
  return file;
}

namespace {

// The copy of a regular file goes to a temporary file beside "target", the
// file it will replace ("replaced_file", null when there is none yet).
TextFile* open_temporary(const char* name, const std::string& target,
                         const struct stat* replaced_file) {
  install_handlers();
  int fd = make_temporary(target);
  if (fd < 0) {
    int error = errno;
    put_back_handlers();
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
  if (!take_over_status(fd, replaced_file)) {
    int error = errno;
    close(fd);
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
  if (fstat(source->fd, &from) != 0) {
    fail_with_errno(source->name, errno);
    return nullptr;
  }
  // Opening for writing neither creates nor empties: it shows what the
  // destination is and whether it may be written.
  int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (lstat(name, &link) == 0) {
      fail(quote_answer(name) + ": " + std::strerror(ENOENT) +
               " (a symbolic link to no file, left as it is)",
           ENOENT);
      return nullptr;
    }
    if (std::string_view(name).ends_with('/')) {
      fail_with_errno(name, EISDIR);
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
  if (fstat(fd, &to) != 0) {
    int error = errno;
    close(fd);
    fail_with_errno(name, error);
    return nullptr;
  }
  if (same_inode(from, to)) {
    close(fd);
    fail(same, EEXIST);
    return nullptr;
  }
  if (!S_ISREG(to.st_mode)) {       // a device, a pipe, a terminal: written in place
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
    return make_stream(fd, true, name);
  }
  close(fd);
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

int text_refill(TextFile* file) {
  return fill(file) ? *file->next++ : EOF;
}

bool text_put_slow(int ch, TextFile* file) {
  if (!file->writing || file->error != 0) return false;
  if (file->next >= file->end) flush(file);
  if (file->error != 0) return false;
  unsigned char c = static_cast<unsigned char>(ch);
  file->next = widen_bytewise(&c, 1, file->next);
  return true;
}

std::span<const unsigned char> text_block(TextFile* file, std::size_t most) {
  if (file->next == file->end && !fill(file)) return {};
  std::size_t count = std::min(static_cast<std::size_t>(file->end - file->next), most);
  std::span<const unsigned char> block(file->next, count);
  file->next += count;
  return block;
}

bool text_write(TextFile* file, std::span<const unsigned char> block) {
  if (!file->writing) return false;
  // Pieces of a quarter of the buffer: even widened, each fits the room left.
  for (std::size_t i = 0; i < block.size(); i += write_size / 4) {
    if (file->next - file->buffer > static_cast<std::ptrdiff_t>(write_size / 2)) flush(file);
    if (file->error != 0) return false;
    std::size_t count = std::min(block.size() - i, write_size / 4);
    file->next = widen(block.data() + i, count, file->next);
  }
  return file->error == 0;
}

bool close_text(TextFile* file) {
  if (file->writing) flush(file);
  if (file_calls.close(file->fd) != 0 && file->error == 0) file->error = errno;
  if (!file->temporary.empty() && file->error == 0) {
    // Renamed, and forgotten by the signal handler, in one step.
    sigset_t held = cleanup_set(), before;
    sigprocmask(SIG_BLOCK, &held, &before);
    if (file_calls.rename(file->temporary.c_str(), file->target.c_str()) == 0)
      temporary_path[0] = '\0';
    else
      file->error = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  int error = file->error;
  if (error != 0 && file->created) unlink(file->name.c_str());
  forget_temporary(file, error != 0);
  if (error != 0) fail_with_errno(file->name, error);
  free_stream(file);
  errno = error;
  return error == 0;
}

bool close_copy(TextFile* source, TextFile* copy) {
  if (close_text(source)) return close_text(copy);
  std::string reason = failure;
  int error = errno;
  copy->error = error;  // the copy is thrown away
  close_text(copy);
  fail(reason, error);
  return false;
}

bool same_file(const TextFile* file, const char* name) {
  struct stat source, other;
  return fstat(file->fd, &source) == 0 && stat(name, &other) == 0 && same_inode(source, other);
}

void file_failed() {
  bad_input(failure);
}

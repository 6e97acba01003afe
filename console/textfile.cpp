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
#include <csignal>
#include <cstring>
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

TextFile* open_text(const char* name, const char* mode) {
  bool writing = std::strcmp(mode, "w") == 0;
  if (!writing && std::strcmp(mode, "r") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  struct stat status;
  bool existed = stat(name, &status) == 0;
  int fd = writing ? open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                   : open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!writing && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    errno = EISDIR;
    return nullptr;
  }
  if (writing) std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write

  TextFile* file = new TextFile;
  file->fd = fd;
  file->writing = writing;
  file->created = writing && !existed;
  file->name = name;
  file->buffer = new unsigned char[(writing ? write_size : read_size) + slack]();
  file->next = file->buffer;
  file->end = writing ? file->buffer + write_size : file->buffer;
  return file;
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
  if (close(file->fd) != 0 && file->error == 0) file->error = errno;
  int error = file->error;
  if (error != 0 && file->created) unlink(file->name.c_str());
  delete[] file->buffer;
  delete file;
  errno = error;
  return error == 0;
}

bool same_file(const TextFile* file, const char* name) {
  struct stat source, other;
  return fstat(file->fd, &source) == 0 && stat(name, &other) == 0 &&
         source.st_dev == other.st_dev && source.st_ino == other.st_ino;
}

void file_failed(const char* name) {
  int error = errno;
  bad_input(std::string(name) + ": " + std::strerror(error));
}

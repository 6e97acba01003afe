// textfile.cpp: text streams over 1 MiB blocks. A block read has its
// carriage returns dropped, and a block written has its line feeds widened,
// by the vector loops of textfast.cpp where the processor has them.
#include "textfile/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/terminal.h"
#include "textfile/mapped.h"
#include "textfile/textfile_internal.h"
#include "textfile/vector/textfast.h"

using namespace text_streams;

namespace {

// Large blocks: fewer system calls, and each block still fits the processor's caches.
constexpr std::size_t read_size = 1 << 20;
constexpr std::size_t write_size = 1 << 20;
constexpr std::size_t slack = 32;  // room past a block for the last 16-byte store
constexpr unsigned char ctrl_z = 26;
// A file at least this large is counted through a mapping (mapped.cpp).
constexpr std::size_t mapped_size = 1 << 20;
// A block at least this large that needs no change is written from where it is.
constexpr std::size_t straight_size = 65536;
// Blocks are read to a place on a 64-byte boundary, with room for one byte
// before it: the system copies much faster to an aligned place.
constexpr std::size_t align = 64;

unsigned char* read_place(TextFile* file) {
  auto address = reinterpret_cast<std::uintptr_t>(file->buffer) + align;
  return reinterpret_cast<unsigned char*>(address - address % align);
}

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

// Reads up to "most" bytes to "at", up to the first Ctrl-Z; 0 at the end.
std::size_t read_block(TextFile* file, unsigned char* at, std::size_t most) {
  if (file->ended) return 0;
  ssize_t got;
  do got = system_calls.read(file->fd, at, most);
  while (got < 0 && errno == EINTR);
  if (got < 0) keep_error(file, errno);
  if (got <= 0) {
    file->ended = true;
    return 0;
  }
  std::size_t count = static_cast<std::size_t>(got);
  if (auto* stop = static_cast<unsigned char*>(std::memchr(at, ctrl_z, count))) {
    count = static_cast<std::size_t>(stop - at);
    file->ended = true;  // nothing after a Ctrl-Z is read
  }
  return count;
}

// Reads the next block and keeps its characters; false at the end.
bool fill(TextFile* file) {
  unsigned char* start = read_place(file);
  file->next = file->end = start;
  file->carried_return = false;  // dropped like every other carriage return
  while (!file->ended && !file->writing) {
    std::size_t count = read_block(file, start, read_size);
    file->end = textfast::chosen().drop_returns(start, count, start);
    if (file->next < file->end) return true;
  }
  return false;
}

// Reads the next block as stored; false at the end. A carriage return that
// ends a block waits in front of the next one, so a CR LF pair stays whole.
bool fill_stored(TextFile* file) {
  unsigned char* start = read_place(file);
  start[-1] = '\r';  // the place of a carried return
  file->next = file->end = start;
  while (file->next == file->end && !file->writing && (!file->ended || file->carried_return)) {
    bool carried = file->carried_return;
    std::size_t count = read_block(file, start, read_size);
    file->next = carried ? start - 1 : start;
    file->end = start + count;
    file->carried_return = !file->ended && count > 0 && file->end[-1] == '\r';
    file->end -= file->carried_return;
  }
  return file->next < file->end;
}

// Puts a block through "form" into the buffer, in pieces whose result fits,
// a piece growing at most "growth" times; false once a write has failed.
bool put_formed(TextFile* file, std::span<const unsigned char> block, std::size_t growth,
                unsigned char* (*form)(const unsigned char*, std::size_t, unsigned char*)) {
  if (!file->writing) return false;
  std::size_t piece = write_size / 2 / growth;
  for (std::size_t i = 0; i < block.size(); i += piece) {
    if (file->next - file->buffer > static_cast<std::ptrdiff_t>(write_size / 2)) flush(file);
    if (file->error != 0) return false;
    file->next = form(block.data() + i, std::min(block.size() - i, piece), file->next);
  }
  return file->error == 0;
}

}  // namespace

namespace text_streams {

namespace {
std::string failure;  // why the last opening or closing failed
}  // namespace

const std::string& last_failure() {
  return failure;
}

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
  file->buffer = new unsigned char[(writing ? write_size : align + read_size) + slack]();
  file->next = file->buffer;
  file->end = writing ? file->buffer + write_size : file->buffer;
  return file;
}

void free_stream(TextFile* file) {
  delete[] file->buffer;
  delete file;
}

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace text_streams

TextFile* open_text(const char* name, const char* mode) {
  bool writing = std::strcmp(mode, "w") == 0;
  if (!writing && std::strcmp(mode, "r") != 0) {
    fail_with_errno(name, EINVAL);
    return nullptr;
  }
  struct stat status;
  bool existed = stat(name, &status) == 0;
  int fd = writing ? system_calls.open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                   : system_calls.open(name, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    fail_with_errno(name, errno);
    return nullptr;
  }
  if (!writing && system_calls.fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    system_calls.close(fd);
    fail_with_errno(name, EISDIR);
    return nullptr;
  }
  if (writing) std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
  TextFile* file = make_stream(fd, writing, name);
  file->created = writing && !existed;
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
  file->next = textfast::kernels(textfast::Path::portable).widen(&c, 1, file->next);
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
  return put_formed(file, block, 2, textfast::chosen().widen);
}

std::span<const unsigned char> text_stored_block(TextFile* file) {
  if (file->next == file->end && !fill_stored(file)) return {};
  std::span<const unsigned char> block(file->next, file->end);
  file->next = file->end;
  return block;
}

bool text_write_stored(TextFile* file, std::span<const unsigned char> block) {
  const textfast::Kernels& kernels = textfast::chosen();
  if (!file->writing || block.size() < straight_size ||
      !kernels.unchanged_when_written(block.data(), block.size()))
    return put_formed(file, block, 2, kernels.write_form);
  flush(file);
  errno = 0;
  if (file->error == 0 &&
      !terminal::write_all(file->fd, reinterpret_cast<const char*>(block.data()), block.size()))
    keep_error(file, errno);
  return file->error == 0;
}

bool text_write_twice(TextFile* file, std::span<const unsigned char> block) {
  return put_formed(file, block, 4, textfast::chosen().twice_form);
}

bool close_text(TextFile* file) {
  if (file->writing) flush(file);
  if (system_calls.close(file->fd) != 0 && file->error == 0) file->error = errno;
  if (file->finish) file->finish(file);
  int error = file->error;
  if (error != 0 && file->created) system_calls.unlink(file->name.c_str());
  if (error != 0) fail_with_errno(file->name, error);
  free_stream(file);
  errno = error;
  return error == 0;
}

namespace {

// A large regular file that nothing was read from yet is counted through a
// mapping, with no copy of its bytes; reading goes on from where the mapping
// stopped, so a file cut short or grown meanwhile is counted as it is read.
TextTally count_mapped(TextFile* file) {
  TextTally tally;
  struct stat status;
  if (file->writing || file->ended || file->next != file->end ||
      system_calls.fstat(file->fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size < static_cast<off_t>(mapped_size) || lseek(file->fd, 0, SEEK_CUR) != 0)
    return tally;
  MappedTally done = tally_mapped(file->fd, static_cast<std::size_t>(status.st_size), tally);
  file->ended = done.ended;
  if (!done.ended && lseek(file->fd, static_cast<off_t>(done.counted), SEEK_SET) < 0)
    keep_error(file, errno);
  return tally;
}

}  // namespace

TextTally text_tally(TextFile* file) {
  // A carriage return is no space, line feed or letter, so it counts as
  // nothing, just as if reading had dropped it.
  TextTally mapped = count_mapped(file);
  textfast::Counts counts;
  for (auto block = text_stored_block(file); !block.empty(); block = text_stored_block(file))
    textfast::chosen().tally(block.data(), block.size(), counts);
  return {mapped.words + counts.words, mapped.lines + counts.lines,
          mapped.letters + counts.letters};
}

bool same_file(const TextFile* file, const char* name) {
  struct stat source, other;
  return system_calls.fstat(file->fd, &source) == 0 && stat(name, &other) == 0 &&
         same_inode(source, other);
}

void file_failed() {
  bad_input(last_failure());
}

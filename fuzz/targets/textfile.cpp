// The text streams against byte-at-a-time references. Reading: the file's
// bytes arrive in reads of any size (short reads, interruptions, now and then
// a failure) and are taken by characters and blocks of any size mixed; what
// comes out is the file without its carriage returns, up to the first Ctrl-Z,
// and a failed read shows as a failed close. Writing: characters and blocks
// of any size mixed, written out in writes cut short anywhere (and now and
// then a full disk); what reaches the file is the text with a carriage return
// before every line feed, and a failed write shows as a failed close.
#include "textfile/textfile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/terminal.h"
#include "tests/support/text_references.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

FuzzedDataProvider* choices;
int file_fd = -1;
std::string file_bytes;  // reading: the file; writing: what reached it
std::size_t file_at = 0;
bool fail_reads = false, fail_writes = false;

// A size from lo to hi, chosen by the input; hi once the input is used up,
// so that a long file never goes a byte at a time for want of choices.
std::size_t pick(std::size_t lo, std::size_t hi) {
  return choices->remaining_bytes() == 0 ? hi : choices->ConsumeIntegralInRange(lo, hi);
}

ssize_t cut_read(int fd, void* buffer, std::size_t size) {
  if (fd != file_fd) return real_system_calls.read(fd, buffer, size);
  // Once the choices run out, every read is a plain one.
  switch (choices->ConsumeIntegralInRange(0, 15)) {
    case 14:
      errno = EINTR;
      return -1;
    case 15:
      if (fail_reads) {
        errno = EIO;
        return -1;
      }
      break;
  }
  std::size_t count = std::min({size, file_bytes.size() - file_at, pick(1, 70000)});
  file_bytes.copy(static_cast<char*>(buffer), count, file_at);
  file_at += count;
  return static_cast<ssize_t>(count);
}

ssize_t cut_write(int fd, const void* buffer, std::size_t size) {
  if (fd != file_fd) return real_system_calls.write(fd, buffer, size);
  switch (choices->ConsumeIntegralInRange(0, 15)) {
    case 14:
      errno = EINTR;
      return -1;
    case 15:
      if (fail_writes) {
        errno = ENOSPC;
        return -1;
      }
      break;
  }
  std::size_t count = std::min(size, pick(1, 300000));
  file_bytes.append(static_cast<const char*>(buffer), count);
  return static_cast<ssize_t>(count);
}

void check_reading(const std::string& contents) {
  fail_reads = choices->ConsumeIntegralInRange(0, 7) == 7;
  TextFile* file = open_text("/dev/null", "r");
  check(file != nullptr);
  file_fd = file->fd;
  file_bytes = contents;
  file_at = 0;
  std::string got;
  for (;;) {
    if (choices->ConsumeBool()) {
      int c = text_getc(file);
      if (c == EOF) break;
      check(c >= 0 && c <= 255);
      got += static_cast<char>(c);
    } else {
      std::size_t most = pick(1, 100000);
      auto block = text_block(file, most);
      if (block.empty()) break;
      check(block.size() <= most);
      got.append(reinterpret_cast<const char*>(block.data()), block.size());
    }
  }
  check(text_getc(file) == EOF && text_block(file).empty());  // the end stays the end
  bool closed = close_text(file);
  int error = errno;
  file_fd = -1;

  std::string expected = read_from_file(contents);
  if (closed) {
    check(got == expected);
  } else {
    // A failed read: what came before it is a true prefix, and the close says why.
    check(fail_reads && error == EIO && expected.starts_with(got));
  }
}

void check_writing(const std::string& text) {
  TextFile* file = open_text("/dev/null", "w");
  check(file != nullptr);
  file_fd = file->fd;
  file_bytes.clear();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t count = pick(1, 300000);
    count = std::min(count, text.size() - at);
    if (choices->ConsumeBool()) {
      for (std::size_t i = at; i < at + count; i++)
        check(text_putc(static_cast<unsigned char>(text[i]), file));
    } else {
      check(text_write(file, {reinterpret_cast<const unsigned char*>(text.data()) + at, count}));
    }
    at += count;
  }
  check(close_text(file));
  file_fd = -1;

  check(file_bytes == with_returns(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  choices = &provider;
  system_calls.read = cut_read;
  system_calls.write = cut_write;
  // The contents, now and then repeated to make files of several blocks from
  // small inputs (up to about 140 KiB: three blocks read, a flush written).
  std::string piece =
      provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<std::size_t>(0, size));
  std::string contents;
  std::size_t most = piece.empty() ? 1 : 140000 / piece.size() + 1;
  std::size_t copies = provider.ConsumeIntegralInRange(0, 7) < 7
                           ? 1
                           : provider.ConsumeIntegralInRange<std::size_t>(1, most);
  for (std::size_t i = 0; i < copies; i++) contents += piece;
  if (provider.ConsumeBool())
    check_reading(contents);
  else
    check_writing(contents);
  system_calls = real_system_calls;
  return 0;
}

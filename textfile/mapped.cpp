// mapped.cpp: the tally of a mapped file, a piece at a time. Each piece is
// searched for a Ctrl-Z and then counted while it is still in the second-level
// cache. A page that is gone (the file was cut short) raises SIGBUS, which
// jumps back here; the counts of that piece are dropped.
#include "mapped.h"

#include <setjmp.h>
#include <sys/mman.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "textfast.h"

namespace {

constexpr std::size_t piece_size = 256 << 10;
constexpr unsigned char ctrl_z = 26;

sigjmp_buf cut_short;

void on_bus_error(int) {
  siglongjmp(cut_short, 1);
}

}  // namespace

MappedTally tally_mapped(int fd, std::size_t size, TextTally& tally) {
  void* mapping = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (mapping == MAP_FAILED) return {};
  madvise(mapping, size, MADV_SEQUENTIAL);
  struct sigaction guard = {}, previous;
  guard.sa_handler = on_bus_error;
  sigemptyset(&guard.sa_mask);
  sigaction(SIGBUS, &guard, &previous);
  // Kept in memory, not registers, so that they hold after the jump.
  volatile std::size_t counted = 0;
  volatile bool ended = false;
  volatile std::uint64_t words = 0, lines = 0, letters = 0;
  if (sigsetjmp(cut_short, 1) == 0) {
    const auto* bytes = static_cast<const unsigned char*>(mapping);
    while (counted < size && !ended) {
      const unsigned char* at = bytes + counted;
      std::size_t length = std::min(piece_size, size - counted);
      const void* stop = std::memchr(at, ctrl_z, length);
      if (stop) length = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - at);
      textfast::Counts piece;
      textfast::chosen().tally(at, length, piece);
      words = words + piece.words;
      lines = lines + piece.lines;
      letters = letters + piece.letters;
      counted = counted + length;
      ended = stop != nullptr;
    }
  }
  sigaction(SIGBUS, &previous, nullptr);
  munmap(mapping, size);
  tally.words += words;
  tally.lines += lines;
  tally.letters += letters;
  return {counted, ended};
}

// mapped.cpp: the tally of a mapped file. The file is mapped a window at a
// time, so the program's memory stays small however large the file is; each
// window is counted a piece at a time, each piece searched for a Ctrl-Z and
// then counted while it is still in the second-level cache. A page that is
// gone (the file was cut short) raises SIGBUS, which the bus guard turns
// back here; the counts of the piece that met it are dropped.
#include "textfile/mapped.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "textfile/bus_guard.h"
#include "textfile/vector/textfast.h"

namespace {

constexpr std::size_t window_size = 8 << 20;
constexpr std::size_t piece_size = 256 << 10;
constexpr unsigned char ctrl_z = 26;

// Kept in memory, not registers, so that it holds after the jump.
struct Progress {
  volatile std::size_t counted = 0;
  volatile bool ended = false;
  volatile std::uint64_t words = 0, lines = 0, letters = 0;
};

void count_window(const unsigned char* bytes, std::size_t length, Progress& progress) {
  for (std::size_t done = 0; done < length && !progress.ended;) {
    std::size_t size = std::min(piece_size, length - done);
    const void* stop = std::memchr(bytes + done, ctrl_z, size);
    if (stop)
      size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - bytes) - done;
    textfast::Counts piece;
    textfast::chosen().tally(bytes + done, size, piece);
    progress.words = progress.words + piece.words;
    progress.lines = progress.lines + piece.lines;
    progress.letters = progress.letters + piece.letters;
    progress.counted = progress.counted + size;
    progress.ended = stop != nullptr;
    done += size;
  }
}

}  // namespace

MappedTally tally_mapped(int fd, std::size_t size, TextTally& tally) {
  BusGuard guard;
  Progress progress;
  void* volatile window = MAP_FAILED;
  volatile std::size_t length = 0;
  run_guarded([&] {
    for (std::size_t offset = 0; offset < size && !progress.ended; offset += window_size) {
      length = std::min(window_size, size - offset);
      window = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(offset));
      if (window == MAP_FAILED) break;  // reading goes on from here
      madvise(window, length, MADV_SEQUENTIAL);
      count_window(static_cast<const unsigned char*>(window), length, progress);
      munmap(window, length);
      window = MAP_FAILED;
    }
  });
  if (window != MAP_FAILED) munmap(window, length);
  tally.words += progress.words;
  tally.lines += progress.lines;
  tally.letters += progress.letters;
  return {progress.counted, progress.ended};
}

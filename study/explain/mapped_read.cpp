// mapped_read.cpp: the mapping is split into parts, each counted by a thread
// of its own. Each piece is copied out of the mapping under the bus guard
// before it is counted, so a page gone from under the mapping stops that
// part at its last whole piece and never leaves a reader half updated.
#include "study/explain/mapped_read.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "textfile/bus_guard.h"

namespace study {

namespace {

constexpr std::size_t piece_size = 32 << 10, counting_threads = 4;

struct Part {
  std::size_t from = 0, to = 0, added = 0;
  TextStreamReader reader;
};

// Small pieces, so that each is counted while it is still in the first-level cache.
void add_pieces(const char* bytes, Part& part) {
  std::vector<char> piece(piece_size);
  for (std::size_t at = part.from; at < part.to; at += piece_size) {
    std::size_t size = std::min(piece_size, part.to - at);
    if (!run_guarded([&] { std::memcpy(piece.data(), bytes + at, size); })) return;
    part.reader.add(std::string_view(piece.data(), size));
    part.added += size;
  }
}

void count_parts(const char* bytes, std::vector<Part>& parts) {
  BusGuard guard;
  std::vector<std::thread> threads;
  for (std::size_t part = 1; part < parts.size(); part++) {
    try {
      threads.emplace_back(add_pieces, bytes, std::ref(parts[part]));
    } catch (const std::system_error&) {  // no thread to be had: this part now
      add_pieces(bytes, parts[part]);
    }
  }
  add_pieces(bytes, parts[0]);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

std::size_t add_mapped(int fd, std::size_t size, TextStreamReader& reader) {
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) return 0;
  std::vector<Part> parts(counting_threads);
  for (std::size_t part = 0; part < parts.size(); part++) {
    parts[part].from = size * part / parts.size();
    parts[part].to = size * (part + 1) / parts.size();
  }
  count_parts(static_cast<const char*>(mapped), parts);
  munmap(mapped, size);
  std::size_t added = 0;
  for (const Part& part : parts) {  // up to the first part cut short
    reader.append(part.reader);
    added += part.added;
    if (part.added < part.to - part.from) break;
  }
  return added;
}

}  // namespace study

// textfast.cpp: the portable loops, which are the rule for every path, and
// the choice of path.
#include "textfile/vector/textfast.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "textfile/vector/textfast_paths.h"

namespace textfast {
namespace {

// Turns blocks of text into their read, written and doubled forms one byte at a time, and picks
// which set of loops a caller gets. The loops keep nothing between calls, so the vector paths also
// hand them their leftover bytes. chosen_path settles on a path once, from the processor and
// OSDEMO_SIMD, and kernels turns a path into its table of functions.
bool is_letter(unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

void tally(const unsigned char* from, std::size_t count, Counts& counts) {
  for (std::size_t i = 0; i < count; i++) {
    counts.words += from[i] == ' ' || from[i] == '\n';
    counts.lines += from[i] == '\n';
    counts.letters += is_letter(from[i]);
    counts.returns += from[i] == '\r';
  }
}

bool unchanged_when_written(const unsigned char* from, std::size_t count) {
  return unchanged_after(from, count, false);
}

unsigned char* drop_returns(const unsigned char* from, std::size_t count, unsigned char* out) {
  // Every byte is stored, but "out" moves on only past a kept one, so the next byte overwrites a
  // carriage return. "out" never overtakes the read position, which is what lets the loop work in
  // place.
  for (std::size_t i = 0; i < count; i++) {
    *out = from[i];
    out += from[i] != '\r';
  }
  return out;
}

unsigned char* widen(const unsigned char* from, std::size_t count, unsigned char* out) {
  for (std::size_t i = 0; i < count; i++) {
    *out = '\r';
    out += from[i] == '\n';
    *out++ = from[i];
  }
  return out;
}

unsigned char* write_form(const unsigned char* from, std::size_t count, unsigned char* out) {
  for (std::size_t i = 0; i < count; i++) {
    if (from[i] == '\r') continue;
    if (from[i] == '\n') *out++ = '\r';
    *out++ = from[i];
  }
  return out;
}

unsigned char* twice_form(const unsigned char* from, std::size_t count, unsigned char* out) {
  for (std::size_t i = 0; i < count; i++) {
    if (from[i] == '\r') continue;
    for (int copy = 0; copy < 2; copy++) {
      if (from[i] == '\n') *out++ = '\r';
      *out++ = from[i];
    }
  }
  return out;
}

Path widest() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? Path::avx2 : Path::sse2;
#else
  return Path::portable;
#endif
}

}  // namespace

bool unchanged_after(const unsigned char* from, std::size_t count, bool after_return) {
  for (std::size_t i = 0; i < count; i++) {
    // A line feed must follow a return and nothing else may: "\r\n" passes, while "\n" alone and
    // "\ra" fail.
    if ((from[i] == '\n') != after_return) return false;
    after_return = from[i] == '\r';
  }
  return !after_return;
}

const Kernels portable_kernels = {
    tally, unchanged_when_written, drop_returns, write_form, twice_form, widen};

bool supported(Path path) {
  // Relies on Path being declared from narrowest to widest.
  return path <= widest();
}

const Kernels& kernels(Path path) {
  if (!supported(path)) path = widest();
  switch (path) {
#if defined(__x86_64__)
    case Path::avx2:
      return avx2_kernels;
    case Path::sse2:
      return sse2_kernels;
#endif
    default:
      return portable_kernels;
  }
}

const char* name(Path path) {
  switch (path) {
    case Path::avx2:
      return "avx2";
    case Path::sse2:
      return "sse2";
    default:
      return "portable";
  }
}

Path chosen_path() {
  // Worked out on the first call only; a later change to OSDEMO_SIMD has no effect.
  static const Path path = [] {
    Path choice = widest();
    const char* wanted = std::getenv("OSDEMO_SIMD");
    // A name wider than the processor allows changes nothing: "avx2" on a machine with only SSE2
    // leaves sse2.
    for (Path narrower : {Path::portable, Path::sse2, Path::avx2})
      if (wanted != nullptr && std::strcmp(wanted, name(narrower)) == 0 && narrower < choice)
        choice = narrower;
    return choice;
  }();
  return path;
}

const Kernels& chosen() {
  return kernels(chosen_path());
}

}  // namespace textfast

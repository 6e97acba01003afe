// textfast_lanes.h: the vector loops, written once over a set of lanes
// ("Lanes": SSE2's 16 bytes or AVX2's 32) and built once per instruction set
// by textfast_sse2.cpp and textfast_avx2.cpp. Everything here has internal
// linkage and no library template is used, so no function built for AVX2 can
// stand in for one built for SSE2 when the program is linked.
//
// The copies look at a piece of "Lanes::width" bytes at a time. In most
// pieces of a CR LF text each carriage return stands right before a line
// feed: such a piece is written as it is, or twice over with the second
// copy of each carriage return and the first copy of each line feed swapped
// (CR CR LF LF becomes CR LF CR LF). Other pieces go byte by byte, with the
// same view of pairs, so the two ways agree where a pair straddles two
// pieces; only a copy written once widens a piece of LF text (no carriage
// return in it or right before it) sixteen bytes at a time.
#pragma once

#include <cstdint>

#include "textfile/vector/textfast_paths.h"

namespace textfast {
namespace {

// Byte by byte, for the pieces with a lone line end and for the last bytes.
// A carriage return counts as paired only with the line feed right after it
// in the same block, and a line feed only with the carriage return right
// before it; a paired return is kept and its line feed written as it is.

unsigned char* write_bytes(const unsigned char* from, std::size_t begin, std::size_t end,
                           std::size_t count, unsigned char* out) {
  for (std::size_t i = begin; i < end; i++) {
    unsigned char ch = from[i];
    bool paired = ch == '\r' ? i + 1 < count && from[i + 1] == '\n'
                             : ch == '\n' && i > 0 && from[i - 1] == '\r';
    if (ch == '\r' && !paired) continue;
    if (ch == '\n' && !paired) *out++ = '\r';
    *out++ = ch;
  }
  return out;
}

unsigned char* twice_bytes(const unsigned char* from, std::size_t begin, std::size_t end,
                           std::size_t count, unsigned char* out) {
  for (std::size_t i = begin; i < end; i++) {
    unsigned char ch = from[i];
    if (ch == '\r') {
      // Paired: CR LF here, and CR LF for its line feed.
      if (i + 1 < count && from[i + 1] == '\n') *out++ = '\r', *out++ = '\n';
    } else if (ch == '\n') {
      if (i == 0 || from[i - 1] != '\r') *out++ = '\r', *out++ = '\n';
      *out++ = '\r', *out++ = '\n';
    } else {
      *out++ = ch, *out++ = ch;
    }
  }
  return out;
}

// The marks of a piece's carriage returns and line feeds.
template <class Lanes>
struct LineEnds {
  std::uint64_t returns, feeds;
  explicit LineEnds(typename Lanes::reg bytes)
      : returns(Lanes::mask(Lanes::eq(bytes, Lanes::splat('\r')))),
        feeds(Lanes::mask(Lanes::eq(bytes, Lanes::splat('\n')))) {}
};

// Whether the piece at "at" has no lone line end, looking one byte past it on
// both sides.
template <class Lanes>
bool all_paired(const unsigned char* from, std::size_t at, std::size_t count,
                LineEnds<Lanes> ends) {
  std::uint64_t after_return = at > 0 && from[at - 1] == '\r';
  std::uint64_t feed_next = at + Lanes::width < count && from[at + Lanes::width] == '\n';
  return ((ends.returns << 1) | after_return) == (ends.feeds | (feed_next << Lanes::width));
}

// The counts of one piece, added to byte lanes that count up to 255.
template <class Lanes>
void tally_piece(typename Lanes::reg bytes, typename Lanes::reg& words, typename Lanes::reg& lines,
                 typename Lanes::reg& letters, typename Lanes::reg& returns) {
  typename Lanes::reg feed = Lanes::eq(bytes, Lanes::splat('\n'));
  words = Lanes::sub(words, Lanes::bit_or(feed, Lanes::eq(bytes, Lanes::splat(' '))));
  lines = Lanes::sub(lines, feed);
  returns = Lanes::sub(returns, Lanes::eq(bytes, Lanes::splat('\r')));
  // Upper case folded to lower, then 'a'..'z' moved to -128..-103.
  typename Lanes::reg folded =
      Lanes::add(Lanes::bit_or(bytes, Lanes::splat(0x20)), Lanes::splat(0x80 - 'a'));
  letters = Lanes::sub(letters, Lanes::less(folded, Lanes::splat(-128 + 26)));
}

template <class Lanes>
void tally(const unsigned char* from, std::size_t count, Counts& counts) {
  using reg = typename Lanes::reg;
  const std::size_t pair = 2 * Lanes::width;
  std::size_t i = 0;
  while (count - i >= pair) {
    // Two pieces at a time, each into lanes of its own, which count to at
    // most 255 before they go into the totals.
    std::size_t rounds = (count - i) / pair < 255 ? (count - i) / pair : 255;
    reg words[2] = {Lanes::zero(), Lanes::zero()}, lines[2] = {Lanes::zero(), Lanes::zero()},
        letters[2] = {Lanes::zero(), Lanes::zero()}, returns[2] = {Lanes::zero(), Lanes::zero()};
    for (std::size_t round = 0; round < rounds; round++, i += pair)
      for (int half = 0; half < 2; half++)
        tally_piece<Lanes>(Lanes::load(from + i + half * Lanes::width), words[half], lines[half],
                           letters[half], returns[half]);
    for (int half = 0; half < 2; half++) {
      counts.words += Lanes::sum(words[half]);
      counts.lines += Lanes::sum(lines[half]);
      counts.letters += Lanes::sum(letters[half]);
      counts.returns += Lanes::sum(returns[half]);
    }
  }
  portable_kernels.tally(from + i, count - i, counts);
}

template <class Lanes>
bool unchanged_when_written(const unsigned char* from, std::size_t count) {
  // Each carriage return's mark, moved up one place, must meet a line feed's
  // mark; the last return of a piece meets the first feed of the next.
  const std::uint64_t piece = (std::uint64_t{1} << Lanes::width) - 1;
  std::uint64_t carried = 0, mismatch = 0;
  std::size_t i = 0;
  for (; i + 2 * Lanes::width <= count && mismatch == 0; i += 2 * Lanes::width)
    for (std::size_t half = 0; half < 2 * Lanes::width; half += Lanes::width) {
      LineEnds<Lanes> ends(Lanes::load(from + i + half));
      mismatch |= (((ends.returns << 1) | carried) & piece) ^ ends.feeds;
      carried = ends.returns >> (Lanes::width - 1);
    }
  return mismatch == 0 && unchanged_after(from + i, count - i, carried != 0);
}

template <class Lanes>
unsigned char* write_form(const unsigned char* from, std::size_t count, unsigned char* out) {
  std::size_t i = 0;
  for (; i + Lanes::width <= count; i += Lanes::width) {
    typename Lanes::reg bytes = Lanes::load(from + i);
    LineEnds<Lanes> ends(bytes);
    if (all_paired<Lanes>(from, i, count, ends)) {
      Lanes::store(out, bytes);
      out += Lanes::width;
    } else if (ends.returns == 0 && (i == 0 || from[i - 1] != '\r')) {
      out = widen_sse2(from + i, Lanes::width, out);  // lone line feeds only, as in LF text
    } else {
      out = write_bytes(from, i, i + Lanes::width, count, out);
    }
  }
  return write_bytes(from, i, count, count, out);
}

template <class Lanes>
unsigned char* twice_form(const unsigned char* from, std::size_t count, unsigned char* out) {
  using reg = typename Lanes::reg;
  const reg swap = Lanes::splat('\r' ^ '\n');
  std::size_t i = 0;
  for (; i + Lanes::width <= count; i += Lanes::width) {
    reg bytes = Lanes::load(from + i);
    if (all_paired<Lanes>(from, i, count, LineEnds<Lanes>(bytes))) {
      reg first = Lanes::bit_xor(bytes, Lanes::bit_and(swap, Lanes::eq(bytes, Lanes::splat('\n'))));
      reg second =
          Lanes::bit_xor(bytes, Lanes::bit_and(swap, Lanes::eq(bytes, Lanes::splat('\r'))));
      Lanes::store_twice(out, first, second);
      out += 2 * Lanes::width;
    } else {
      out = twice_bytes(from, i, i + Lanes::width, count, out);
    }
  }
  return twice_bytes(from, i, count, count, out);
}

template <class Lanes>
constexpr Kernels lane_kernels() {
  return {tally<Lanes>,      unchanged_when_written<Lanes>,
          drop_returns_sse2, write_form<Lanes>,
          twice_form<Lanes>, widen_sse2};
}

}  // namespace
}  // namespace textfast

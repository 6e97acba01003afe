// textfast_sse2.cpp: the 16-byte path, which every x86-64 processor has.
#include <emmintrin.h>

#include <array>
#include <bit>

#include "textfile/vector/textfast_lanes.h"

namespace textfast {
namespace {

struct Lanes16 {
  using reg = __m128i;
  static constexpr std::size_t width = 16;
  static reg load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static void store(unsigned char* at, reg bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
  }
  // Sixteen bytes of "first" and "second" taken in turn: 32 bytes.
  static void store_twice(unsigned char* at, reg first, reg second) {
    store(at, _mm_unpacklo_epi8(first, second));
    store(at + 16, _mm_unpackhi_epi8(first, second));
  }
  static reg zero() { return _mm_setzero_si128(); }
  static reg splat(int byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  static reg eq(reg a, reg b) { return _mm_cmpeq_epi8(a, b); }
  static reg less(reg a, reg b) { return _mm_cmplt_epi8(a, b); }  // as signed bytes
  static reg add(reg a, reg b) { return _mm_add_epi8(a, b); }
  static reg sub(reg a, reg b) { return _mm_sub_epi8(a, b); }
  static reg bit_or(reg a, reg b) { return _mm_or_si128(a, b); }
  static reg bit_and(reg a, reg b) { return _mm_and_si128(a, b); }
  static reg bit_xor(reg a, reg b) { return _mm_xor_si128(a, b); }
  static std::uint64_t mask(reg bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
  }
  // The sixteen byte lanes added up.
  static std::uint64_t sum(reg bytes) {
    reg halves = _mm_sad_epu8(bytes, zero());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
  }
};

// Reading and widening: most 16-byte pieces of text hold at most one line
// end; such a piece is mended in the register without a branch: the bytes
// from the line end on shift by one place, down (dropping the carriage
// return) or up (making room for one). Pieces with two or more go byte by
// byte. A store may write up to 16 bytes past the place returned; dropping
// works in place, as each piece is loaded before it is stored over.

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

}  // namespace

unsigned char* drop_returns_sse2(const unsigned char* from, std::size_t count, unsigned char* out) {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i bytes = Lanes16::load(from + i);
    unsigned mask = static_cast<unsigned>(Lanes16::mask(Lanes16::eq(bytes, Lanes16::splat('\r'))));
    if ((mask & (mask - 1)) != 0) {
      out = portable_kernels.drop_returns(from + i, 16, out);
      continue;
    }
    __m128i after = from_place(first_of(mask));
    __m128i kept = _mm_or_si128(_mm_andnot_si128(after, bytes),
                                _mm_and_si128(after, _mm_srli_si128(bytes, 1)));
    Lanes16::store(out, kept);
    out += 16 - (mask != 0);
  }
  return portable_kernels.drop_returns(from + i, count - i, out);
}

unsigned char* widen_sse2(const unsigned char* from, std::size_t count, unsigned char* out) {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i bytes = Lanes16::load(from + i);
    __m128i feeds = Lanes16::eq(bytes, Lanes16::splat('\n'));
    unsigned mask = static_cast<unsigned>(Lanes16::mask(feeds));
    if ((mask & (mask - 1)) != 0) {
      out = portable_kernels.widen(from + i, 16, out);
      continue;
    }
    // The line feed (10) becomes the carriage return (13); what follows moves up.
    __m128i with_return = _mm_add_epi8(bytes, _mm_and_si128(feeds, Lanes16::splat(3)));
    __m128i after = after_place(first_of(mask));
    __m128i widened = _mm_or_si128(_mm_andnot_si128(after, with_return),
                                   _mm_and_si128(after, _mm_slli_si128(bytes, 1)));
    Lanes16::store(out, widened);
    out[16] = from[i + 15];  // pushed out of the register by the carriage return
    out += 16 + (mask != 0);
  }
  return portable_kernels.widen(from + i, count - i, out);
}

const Kernels sse2_kernels = lane_kernels<Lanes16>();

}  // namespace textfast

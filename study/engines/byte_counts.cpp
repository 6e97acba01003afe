// byte_counts.cpp: 16 bytes at a time where the processor has SSE2, in 8-bit
// sums emptied every 255 steps; one byte at a time for the rest.
#include "byte_counts.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace study {

namespace {

bool is_letter(unsigned char byte) {
  return static_cast<unsigned char>((byte | 0x20) - 'a') < 26;
}

void count_one_by_one(std::string_view block, ByteCounts& counts) {
  for (char c : block) {
    unsigned char byte = static_cast<unsigned char>(c);
    counts.carriage_returns += byte == '\r';
    counts.line_feeds += byte == '\n';
    counts.spaces += byte == ' ';
    counts.letters += is_letter(byte);
  }
}

#ifdef __SSE2__
std::uint64_t total(__m128i sums) {
  __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}

// Counts the whole 16-byte pieces at the block's start; returns how many bytes.
std::size_t count_by_sixteen(std::string_view block, ByteCounts& counts) {
  const __m128i returns = _mm_set1_epi8('\r'), line_feeds = _mm_set1_epi8('\n'),
                spaces = _mm_set1_epi8(' '), lower = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a'),
                last_letter = _mm_set1_epi8(25);
  std::size_t at = 0;
  while (at + 16 <= block.size()) {
    __m128i r = _mm_setzero_si128(), l = r, s = r, letters = r;
    for (int step = 0; step < 255 && at + 16 <= block.size(); step++, at += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + at));
      r = _mm_sub_epi8(r, _mm_cmpeq_epi8(v, returns));  // a match is -1: subtracting counts it
      l = _mm_sub_epi8(l, _mm_cmpeq_epi8(v, line_feeds));
      s = _mm_sub_epi8(s, _mm_cmpeq_epi8(v, spaces));
      __m128i offset = _mm_sub_epi8(_mm_or_si128(v, lower), a);
      letters = _mm_sub_epi8(letters, _mm_cmpeq_epi8(_mm_min_epu8(offset, last_letter), offset));
    }
    counts.carriage_returns += total(r);
    counts.line_feeds += total(l);
    counts.spaces += total(s);
    counts.letters += total(letters);
  }
  return at;
}
#else
std::size_t count_by_sixteen(std::string_view, ByteCounts&) {
  return 0;
}
#endif

}  // namespace

void count_bytes(std::string_view block, ByteCounts& counts) {
  std::size_t done = count_by_sixteen(block, counts);
  count_one_by_one(block.substr(done), counts);
}

}  // namespace study

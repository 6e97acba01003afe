// byte_counts.cpp: 32 bytes at a time where the processor has AVX2 (and the
// text streams use it), 16 where it has SSE2, in 8-bit sums emptied every 255
// steps; one byte at a time for the rest.
#include "study/engines/fileutil/byte_counts.h"

#ifdef __SSE2__
#include <immintrin.h>

#include "textfile/vector/textfast.h"
#endif

namespace study {

namespace {

std::uint64_t count_one_by_one(std::string_view block) {
  std::uint64_t returns = 0;
  for (char c : block) returns += c == '\r';
  return returns;
}

#ifdef __SSE2__
std::uint64_t total(__m128i sums) {
  __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}

// Counts the whole 16-byte pieces at the block's start into "returns";
// returns how many bytes.
std::size_t count_by_sixteen(std::string_view block, std::uint64_t& returns) {
  const __m128i carriage_return = _mm_set1_epi8('\r');
  std::size_t at = 0;
  while (at + 16 <= block.size()) {
    __m128i sums = _mm_setzero_si128();
    for (int step = 0; step < 255 && at + 16 <= block.size(); step++, at += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + at));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(v, carriage_return));  // a match is -1
    }
    returns += total(sums);
  }
  return at;
}

// The same, 32 bytes at a time: the whole 32-byte pieces at the block's start.
__attribute__((target("avx2"))) std::size_t count_by_32(std::string_view block,
                                                        std::uint64_t& returns) {
  const __m256i carriage_return = _mm256_set1_epi8('\r');
  std::size_t at = 0;
  while (at + 32 <= block.size()) {
    __m256i sums = _mm256_setzero_si256();
    for (int step = 0; step < 255 && at + 32 <= block.size(); step++, at += 32) {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.data() + at));
      sums = _mm256_sub_epi8(sums, _mm256_cmpeq_epi8(v, carriage_return));
    }
    returns += total(_mm256_castsi256_si128(sums)) + total(_mm256_extracti128_si256(sums, 1));
  }
  return at;
}

std::size_t count_vectors(std::string_view block, std::uint64_t& returns) {
  static const bool wide = textfast::chosen_path() == textfast::Path::avx2;
  std::size_t done = wide ? count_by_32(block, returns) : 0;
  return done + count_by_sixteen(block.substr(done), returns);
}
#else
std::size_t count_vectors(std::string_view, std::uint64_t&) {
  return 0;
}
#endif

}  // namespace

std::uint64_t count_returns(std::string_view block) {
  std::uint64_t returns = 0;
  std::size_t done = count_vectors(block, returns);
  return returns + count_one_by_one(block.substr(done));
}

}  // namespace study

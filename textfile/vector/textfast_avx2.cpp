// textfast_avx2.cpp: the 32-byte path, built for processors with AVX2 and
// used only where the processor reports it.
#include <immintrin.h>

#include "textfile/vector/textfast_lanes.h"

namespace textfast {
namespace {

struct Lanes32 {
  using reg = __m256i;
  static constexpr std::size_t width = 32;
  static reg load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  static void store(unsigned char* at, reg bytes) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes);
  }
  // Thirty-two bytes of "first" and "second" taken in turn: 64 bytes. The
  // interleaving works within each 16-byte half, so the halves are put back
  // in order.
  static void store_twice(unsigned char* at, reg first, reg second) {
    reg low = _mm256_unpacklo_epi8(first, second), high = _mm256_unpackhi_epi8(first, second);
    store(at, _mm256_permute2x128_si256(low, high, 0x20));
    store(at + 32, _mm256_permute2x128_si256(low, high, 0x31));
  }
  static reg zero() { return _mm256_setzero_si256(); }
  static reg splat(int byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static reg eq(reg a, reg b) { return _mm256_cmpeq_epi8(a, b); }
  static reg less(reg a, reg b) { return _mm256_cmpgt_epi8(b, a); }  // as signed bytes
  static reg add(reg a, reg b) { return _mm256_add_epi8(a, b); }
  static reg sub(reg a, reg b) { return _mm256_sub_epi8(a, b); }
  static reg bit_or(reg a, reg b) { return _mm256_or_si256(a, b); }
  static reg bit_and(reg a, reg b) { return _mm256_and_si256(a, b); }
  static reg bit_xor(reg a, reg b) { return _mm256_xor_si256(a, b); }
  static std::uint64_t mask(reg bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
  }
  // The thirty-two byte lanes added up.
  static std::uint64_t sum(reg bytes) {
    reg quarters = _mm256_sad_epu8(bytes, zero());
    __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(quarters), _mm256_extracti128_si256(quarters, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
  }
};

}  // namespace

const Kernels avx2_kernels = lane_kernels<Lanes32>();

}  // namespace textfast

// random.h: the cases' random numbers, the same on every machine.
//
// The study layer's splitmix64 (Seeded) with a range mapping of our own
// (rejection sampling), so a seed gives the same cases whatever the compiler
// or its library. A seed is text: its bytes are hashed with 64-bit FNV-1a.
// Callers draw one number per statement: the order in which a call's
// arguments are evaluated differs between compilers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "study/policies/seeded.h"

inline std::uint64_t hash_text(std::string_view text, std::uint64_t hash = 0xcbf29ce484222325ULL) {
  for (unsigned char ch : text) {
    hash ^= ch;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

class Random {
 public:
  explicit Random(std::uint64_t seed) : draws_(seed) {}

  std::uint64_t next() { return draws_.next(); }

  // A whole number from low to high, both included, every one equally likely:
  // draws that would favour the low end of the range are drawn again.
  int between(int low, int high) {
    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
    const std::uint64_t unfair = (0 - span) % span;  // 2^64 mod span
    std::uint64_t draw = next();
    while (draw < unfair) draw = next();
    return low + static_cast<int>(draw % span);
  }

  bool chance(int percent) { return between(1, 100) <= percent; }

  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[between(0, static_cast<int>(items.size()) - 1)];
  }

  // Fisher-Yates, with our own draws.
  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; i--)
      std::swap(items[i], items[between(0, i)]);
  }

 private:
  study::Seeded draws_;
};

// textfast.h: the text streams' inner loops, each in three forms: a portable
// loop of one byte at a time, and vector forms of 16 bytes (SSE2) and of 32
// bytes (AVX2). All forms give the same counts and the same bytes; the
// portable loop is the rule the others are measured against.
//
// A block here is a run of bytes as the file stores them, carriage returns
// included and no Ctrl-Z. What a text stream makes of it:
//   read:      every carriage return dropped;
//   written:   read, then each line feed written as carriage return + line feed;
//   twice:     read, then every character written twice, so a line feed
//              becomes CR LF CR LF.
// Each of these treats every byte on its own, so a block may be cut anywhere.
//
// The widest form the processor has is used, unless the environment variable
// OSDEMO_SIMD names a narrower one (portable, sse2 or avx2), so that every
// form can be tried on any machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textfast {

enum class Path { portable, sse2, avx2 };

// What a text counter counts: a word at every space and every line feed, a
// line at every line feed, a letter at every A-Z and a-z. A carriage return
// is none of these, so a block counts the same before and after reading; the
// carriage returns, which reading drops, are counted apart.
struct Counts {
  std::uint64_t words = 0, lines = 0, letters = 0, returns = 0;
};

struct Kernels {
  // Adds the counts of "count" bytes to "counts".
  void (*tally)(const unsigned char* from, std::size_t count, Counts& counts);
  // Whether the block is the same as its written form: each carriage return
  // comes right before a line feed and each line feed right after one.
  bool (*unchanged_when_written)(const unsigned char* from, std::size_t count);
  // These store the block's read, written or twice form at "out" and return
  // the place after it. "out" needs room for the count, two counts and four
  // counts of bytes respectively, and 32 bytes more: a vector store may reach
  // past the place returned. drop_returns may work in place (out = from).
  unsigned char* (*drop_returns)(const unsigned char* from, std::size_t count, unsigned char* out);
  unsigned char* (*write_form)(const unsigned char* from, std::size_t count, unsigned char* out);
  unsigned char* (*twice_form)(const unsigned char* from, std::size_t count, unsigned char* out);
  // Characters already read (no carriage return among them to drop) in their
  // written form: each line feed widened. "out" needs two counts of room.
  unsigned char* (*widen)(const unsigned char* from, std::size_t count, unsigned char* out);
};

// Whether this processor can run the path.
bool supported(Path path);

// The kernels of one path; the path must be supported.
const Kernels& kernels(Path path);

// The path in use: the widest supported one, or the narrower one OSDEMO_SIMD
// names. Any other value of OSDEMO_SIMD is passed over.
Path chosen_path();
const Kernels& chosen();

// The path's name, as OSDEMO_SIMD spells it.
const char* name(Path path);

}  // namespace textfast

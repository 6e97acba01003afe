// textfast_paths.h: what the paths of textfast.cpp and textfast_*.cpp share.
#pragma once

#include "textfile/vector/textfast.h"

namespace textfast {

extern const Kernels portable_kernels, sse2_kernels, avx2_kernels;

// Whether "count" bytes are unchanged when written, the byte before them
// being a carriage return when "after_return" is set: every line feed comes
// right after a carriage return, and every carriage return right before a
// line feed (the last one too: a block may not end in one).
bool unchanged_after(const unsigned char* from, std::size_t count, bool after_return);

}  // namespace textfast

namespace textfast {

// Reading and widening go sixteen bytes at a time on both vector paths.
unsigned char* drop_returns_sse2(const unsigned char* from, std::size_t count, unsigned char* out);
unsigned char* widen_sse2(const unsigned char* from, std::size_t count, unsigned char* out);

}  // namespace textfast

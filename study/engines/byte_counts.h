// byte_counts.h: the bytes of a text that the file utilities' rules look at
// (carriage returns, line feeds, spaces, letters A-Z and a-z), counted fast
// enough that explaining a run on a large file costs little more than
// reading it once more.
#pragma once

#include <cstdint>
#include <string_view>

namespace study {

struct ByteCounts {
  std::uint64_t carriage_returns = 0, line_feeds = 0, spaces = 0, letters = 0;
};

// Adds the block's counts to "counts".
void count_bytes(std::string_view block, ByteCounts& counts);

}  // namespace study

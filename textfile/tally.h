// tally.h: the text streams' tally of a block as a file stores it, for
// counting outside a text stream (the study layer's engines of the file
// utilities): the same counts, on the same vector loops, as text_tally's.
#pragma once

#include <cstdint>
#include <string_view>

// A word at every space and every line feed, a line at every line feed, a
// letter at every A-Z and a-z, and the carriage returns a read drops.
struct StoredTally {
  std::uint64_t words = 0, lines = 0, letters = 0, returns = 0;
};

// Adds the counts of "block" (no Ctrl-Z in it) to "tally".
void tally_stored(std::string_view block, StoredTally& tally);

// mapped.h: counting a regular file straight from the page cache through a
// mapping, so its bytes are never copied. A file cut short while it is being
// counted (a page gone from under the mapping) stops the counting where the
// last whole piece ended, and reading goes on from there.
#pragma once

#include <cstddef>

#include "textfile/textfile.h"

struct MappedTally {
  std::size_t counted = 0;  // how many bytes the counts hold
  bool ended = false;       // a Ctrl-Z ended the text
};

// Adds the tally of the first "size" bytes of "fd", up to a Ctrl-Z, to
// "tally". Nothing is counted when the file cannot be mapped.
MappedTally tally_mapped(int fd, std::size_t size, TextTally& tally);

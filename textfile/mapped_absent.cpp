// mapped_absent.cpp: the browser build's tally_mapped. The page's files live
// in memory and are read as they are, never mapped.
#include "textfile/mapped.h"

MappedTally tally_mapped(int, std::size_t, TextTally&) {
  return {};
}

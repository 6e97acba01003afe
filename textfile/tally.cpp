// tally.cpp: the tally of a stored block, on the widest vector loop the
// processor has.
#include "textfile/tally.h"

#include "textfile/vector/textfast.h"

void tally_stored(std::string_view block, StoredTally& tally) {
  textfast::Counts counts{tally.words, tally.lines, tally.letters, tally.returns};
  textfast::chosen().tally(reinterpret_cast<const unsigned char*>(block.data()), block.size(),
                           counts);
  tally = {counts.words, counts.lines, counts.letters, counts.returns};
}

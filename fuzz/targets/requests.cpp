// The allocation request parser on any bytes, read in chunks of any size:
// requests whose frees each name a block allocated before, or one line
// naming what was wrong; and under every policy the memory map stays whole:
// its pieces lie end to end over the memory, the free ones add up to the
// free total, and a buddy block is a power of two at a multiple of its size.
#include "fuzz/targets/study_source.h"
#include "study/inputs/memory_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChoppedSource source(data, size);
  study::LineReader lines(source, 256);
  study::AllocInput input;
  try {
    input = study::parse_alloc_requests(lines, 1LL << 40);
  } catch (const study::InputError& error) {
    check_message(error);
    return 0;
  }
  if (input.requests.size() > 2000) return 0;
  const long long memory = 1LL << (10 + (size ? data[0] % 8 : 0));
  for (study::AllocPolicy policy : study::all_alloc_policies) {
    const study::AllocSetup setup{study::AllocForm::memory, {}, memory, 16};
    const study::AllocRun run = study::run_alloc(policy, setup, input.requests, false);
    check(run.steps.size() == input.requests.size());
    long long at = 0, free = 0;
    for (const study::Piece& piece : run.map) {
      check(piece.start == at && piece.size > 0);
      if (policy == study::AllocPolicy::buddy)
        check((piece.size & (piece.size - 1)) == 0 && piece.start % piece.size == 0);
      if (piece.owner < 0) free += piece.size;
      at += piece.size;
    }
    check(at == memory && free == run.fragmentation.free);
  }
  return 0;
}

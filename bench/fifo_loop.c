/* fifo_loop.c: the peer of the paging engines' timings, first-in-first-out
   replacement as a plain C loop over the same page ids. */
#include <stddef.h>
#include <stdint.h>

long long fifo_loop(const uint32_t* ids, size_t count, int32_t* frame_of, int32_t* held,
                    int frames) {
  long long faults = 0;
  int hand = 0;
  for (size_t i = 0; i < count; i++) {
    uint32_t page = ids[i];
    if (frame_of[page] >= 0) continue;
    faults++;
    if (held[hand] >= 0) frame_of[held[hand]] = -1;
    held[hand] = (int32_t)page;
    frame_of[page] = hand;
    hand = hand + 1 == frames ? 0 : hand + 1;
  }
  return faults;
}

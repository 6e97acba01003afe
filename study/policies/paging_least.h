// paging_least.h: the frame with the smallest key, for keys that only rise
// while a page stays loaded (`lfu`'s uses and load order).
#pragma once

#include <cstdint>
#include <vector>

namespace study {

// A heap of the frames by the key each had when last placed in it: a rise
// is one store, and the heap learns of it only when that frame comes to the
// top on a fault and sinks again with its key of now. As keys only rise, a
// top whose key is up to date is the smallest; keys must be distinct.
template <typename Key>
class LeastKeys {
 public:
  explicit LeastKeys(int frames) : key_(frames, 0), heap_(frames) {}

  Key key(int frame) const { return key_[frame]; }
  [[gnu::always_inline]] void raise(int frame, Key key) { key_[frame] = key; }
  // A page loaded into an empty frame, or into the frame least() returned.
  void set(int frame, Key key) {
    key_[frame] = key;
    if (filled_ < heap_.size()) {
      up(filled_++, {key, frame});
    } else {
      down({key, frame});
    }
  }
  int least() {
    while (heap_[0].key != key_[heap_[0].frame]) down({key_[heap_[0].frame], heap_[0].frame});
    return heap_[0].frame;
  }

 private:
  struct Entry {
    Key key;
    int frame;
  };
  // Puts `entry` in the heap's place `at` and raises it. Each entry comes in
  // registers: stored into the heap and read back whole, it would wait for
  // the store.
  void up(size_t at, const Entry entry) {
    for (; at > 0 && entry.key < heap_[(at - 1) / 2].key; at = (at - 1) / 2)
      heap_[at] = heap_[(at - 1) / 2];
    heap_[at] = entry;
  }
  // Puts `entry` at the top in place of the entry there and sinks it, with
  // the heap's start and size held in registers all the way down.
  void down(const Entry entry) {
    Entry* const heap = heap_.data();
    const size_t size = filled_;
    size_t at = 0;
    for (size_t child = 1; child < size; child = 2 * at + 1) {
      if (child + 1 < size) child += heap[child + 1].key < heap[child].key;
      if (heap[child].key >= entry.key) break;
      heap[at] = heap[child];
      at = child;
    }
    heap[at] = entry;
  }

  std::vector<Key> key_;
  std::vector<Entry> heap_;
  size_t filled_ = 0;  // the frames loaded so far
};

}  // namespace study

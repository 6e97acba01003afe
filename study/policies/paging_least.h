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
  explicit LeastKeys(int frames) : key_(frames, 0) { heap_.reserve(frames); }

  Key key(int frame) const { return key_[frame]; }
  [[gnu::always_inline]] void raise(int frame, Key key) { key_[frame] = key; }
  // A page loaded into an empty frame, or into the frame least() returned.
  void set(int frame, Key key) {
    key_[frame] = key;
    if (heap_.size() < key_.size()) {
      heap_.push_back({key, frame});
      up(heap_.size() - 1);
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
  void up(size_t at) {
    const Entry entry = heap_[at];
    for (; at > 0 && entry.key < heap_[(at - 1) / 2].key; at = (at - 1) / 2)
      heap_[at] = heap_[(at - 1) / 2];
    heap_[at] = entry;
  }
  // Puts `entry` at the top in place of the entry there and sinks it. It comes
  // in registers: stored into the top and read back whole, it would wait for
  // the store.
  void down(const Entry entry) {
    size_t at = 0;
    for (;;) {
      size_t child = 2 * at + 1;
      if (child >= heap_.size()) break;
      if (child + 1 < heap_.size()) child += heap_[child + 1].key < heap_[child].key;
      if (heap_[child].key >= entry.key) break;
      heap_[at] = heap_[child];
      at = child;
    }
    heap_[at] = entry;
  }

  std::vector<Key> key_;
  std::vector<Entry> heap_;
};

}  // namespace study

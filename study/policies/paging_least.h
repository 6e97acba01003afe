// paging_least.h: the frame with the smallest key, for keys that only rise
// while a page stays loaded (`lfu`'s uses and load order).
#pragma once

#include <cstdint>
#include <vector>

namespace study {

// The frame with the smallest key: the frame loaded last, kept apart, and
// a heap of the others by the key each had when last placed in it. A rise
// is one store, and the heap learns of it only when that frame comes to the
// top on a fault and sinks again with its key of now. As keys only rise, a
// top's recorded key is at most the smallest of the heap, and a top whose key
// is up to date is the smallest; keys must be distinct. A page just loaded
// has been used once, so it is most often the next victim: while its key is
// below the top's, a fault touches no heap at all, and it joins the heap
// only when a newer page is loaded.
template <typename Key>
class LeastKeys {
 public:
  explicit LeastKeys(int frames) : key_(frames, 0), heap_(frames) {}

  Key key(int frame) const { return key_[frame]; }
  [[gnu::always_inline]] void raise(int frame, Key key) { key_[frame] = key; }
  // A page loaded into an empty frame, or into the frame least() returned.
  void set(int frame, Key key) {
    key_[frame] = key;
    if (frame == newest_) return;
    if (newest_ >= 0) {
      const Entry apart{key_[newest_], newest_};
      if (filled_ + 1 == key_.size())
        down(apart);  // all frames full: in the place of the top, just emptied
      else
        up(filled_++, apart);
    }
    newest_ = frame;
  }
  int least() {
    if (filled_ == 0 || key_[newest_] < heap_[0].key) return newest_;
    while (heap_[0].key != key_[heap_[0].frame]) down({key_[heap_[0].frame], heap_[0].frame});
    if (key_[newest_] < heap_[0].key) return newest_;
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
  size_t filled_ = 0;  // the frames in the heap
  int newest_ = -1;    // the frame loaded last, kept apart
};

}  // namespace study

// paging_slots.h: the frames every page-replacement engine keeps: which page
// each frame holds and which frame (if any) holds each page.
#pragma once

#include <cstdint>
#include <vector>

namespace study {

class Slots {
 public:
  Slots(int frames, size_t pages) : page_(frames, -1), frame_of_(pages, -1) {}

  int size() const { return int(page_.size()); }
  int filled() const { return filled_; }
  bool full() const { return filled_ == size(); }
  int frame_of(std::uint32_t page) const { return frame_of_[page]; }
  std::int32_t page_in(int frame) const { return page_[frame]; }
  // Loads `page` into the next empty frame; returns that frame.
  int fill(std::uint32_t page) {
    put(filled_, page);
    return filled_++;
  }
  // Loads `page` into `frame`; returns the page it held.
  std::int32_t replace(int frame, std::uint32_t page) {
    const std::int32_t victim = page_[frame];
    frame_of_[victim] = -1;
    put(frame, page);
    return victim;
  }

 private:
  void put(int frame, std::uint32_t page) {
    page_[frame] = std::int32_t(page);
    frame_of_[page] = frame;
  }

  std::vector<std::int32_t> page_;
  std::vector<std::int32_t> frame_of_;
  int filled_ = 0;
};

// What an engine tells its recorder after each reference; `why` makes the
// reason for the victim and is only called by a recorder that keeps steps.
struct NoSteps {
  static constexpr bool keeps_steps = false;
  template <typename Why>
  void step(std::uint32_t, const Slots&, bool, std::int32_t, Why&&) {}
};

}  // namespace study

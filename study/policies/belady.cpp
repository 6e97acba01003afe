// belady.cpp: finding Belady's anomaly.
#include "study/policies/belady.h"

#include "study/policies/seeded.h"

namespace study {
namespace {

// Pages 1 to most_pages as ids 0 to most_pages - 1.
References as_references(const std::vector<long long>& pages, int most_pages) {
  References refs;
  for (long long page : pages) refs.ids.push_back(std::uint32_t(page - 1));
  for (long long page = 1; page <= most_pages; ++page) refs.pages.push_back(std::uint64_t(page));
  return refs;
}

// Compares each frame count with the one before it and stops at the first rise, so the two counts
// in a case are one apart. For the references 1 2 3 4 1 2 5 1 2 3 4 5, FIFO faults 12, 12, 9 and
// 10 times with 1 to 4 frames, which gives the case of 9 faults with 3 frames against 10 with 4.
std::optional<BeladyCase> fifo_anomaly(const std::vector<long long>& pages, int most_pages) {
  const References refs = as_references(pages, most_pages);
  long long before = count_faults(PagingPolicy::fifo, refs, 1, {});
  for (int frames = 2; frames <= most_pages; ++frames) {
    const long long faults = count_faults(PagingPolicy::fifo, refs, frames, {});
    if (faults > before) return BeladyCase{PagingPolicy::fifo, frames - 1, before, frames, faults};
    before = faults;
  }
  return std::nullopt;
}

}  // namespace

std::vector<BeladyCase> belady_cases(PagingPolicy policy, const std::vector<int>& frames,
                                     const std::vector<long long>& faults) {
  std::vector<BeladyCase> cases;
  // Starts at 1 because each entry is compared with its predecessor; an empty list or a single
  // count yields no case.
  for (size_t i = 1; i < frames.size(); ++i)
    if (faults[i] > faults[i - 1])
      cases.push_back({policy, frames[i - 1], faults[i - 1], frames[i], faults[i]});
  return cases;
}

std::optional<BeladyFound> find_belady(std::uint64_t seed, int length, int pages,
                                       long long most_tries) {
  Seeded draw(seed);
  for (long long tries = 0; tries < most_tries; ++tries) {
    std::vector<long long> refs(static_cast<size_t>(length));
    for (long long& page : refs) page = 1 + draw.below(std::uint64_t(pages));
    std::optional<BeladyCase> anomaly = fifo_anomaly(refs, pages);
    if (!anomaly) continue;
    // `drop` moves on just when the anomaly is lost without that reference. After a removal the
    // next reference has slid into the same position and is tried there.
    for (size_t drop = 0; drop < refs.size();) {
      std::vector<long long> shorter(refs);
      shorter.erase(shorter.begin() + long(drop));
      if (std::optional<BeladyCase> still = fifo_anomaly(shorter, pages)) {
        refs = std::move(shorter);
        anomaly = still;
      } else {
        ++drop;
      }
    }
    return BeladyFound{refs, *anomaly, tries};
  }
  return std::nullopt;
}

}  // namespace study

// compare_bench: the speed of osdemo compare's engines.
//   compare_bench make-trace FILE N   writes a memory trace of N accesses whose working
//                                     set is larger than 4096 frames
//   compare_bench paging FILE         parses it (MB/s), then times every policy at 64
//                                     and 4096 frames against a plain C FIFO loop
//   compare_bench sched               times every scheduling policy per job on
//                                     10^4 and 10^6 jobs
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "study/compare/file_source.h"
#include "study/inputs/references.h"
#include "study/policies/paging.h"
#include "study/policies/schedule.h"
#include "study/policies/seeded.h"

extern "C" long long fifo_loop(const std::uint32_t* ids, size_t count, std::int32_t* frame_of,
                               std::int32_t* held, int frames);

namespace {

const char* verdict(bool met) {
  return met ? "meets" : "MISSES";
}

template <typename Work>
double median_seconds(int runs, Work work) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Instruction fetches in a small code region, a sweep over a 64 MiB array and
// random touches of 2048 hot pages: about 18000 pages in all.
int make_trace(const char* path, long long count) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) return std::perror(path), 1;
  study::Seeded draw(7);
  std::uint64_t pc = 0x401000, sweep = 0x10000000;
  const std::uint64_t sweep_end = sweep + (64ULL << 20);
  for (long long i = 0; i < count; ++i) {
    const std::uint32_t kind = draw.below(10);
    if (kind < 5) {
      pc = draw.below(500) == 0 ? 0x401000 + (std::uint64_t(draw.below(64)) << 12) : pc + 4;
      std::fprintf(out, "I  %08llx,4\n", static_cast<unsigned long long>(pc));
    } else if (kind < 8) {
      sweep = sweep + 64 >= sweep_end ? 0x10000000 : sweep + 64;
      std::fprintf(out, " L %010llx,8\n", static_cast<unsigned long long>(sweep));
    } else {
      const std::uint64_t hot =
          0x1ff0000000ULL + (std::uint64_t(draw.below(2048)) << 12) + draw.below(4000);
      std::fprintf(out, " %c %010llx,%u\n", kind == 8 ? 'S' : 'M',
                   static_cast<unsigned long long>(hot), 1u + draw.below(8));
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

int time_paging(const char* path) {
  study::References refs;
  long long bytes = 0;
  const double parse = median_seconds(3, [&] {
    study::FileSource source(path);
    study::LineReader lines(source);
    refs = study::parse_trace(lines, 4096);
  });
  if (std::FILE* f = std::fopen(path, "r"))
    std::fseek(f, 0, SEEK_END), bytes = std::ftell(f), std::fclose(f);
  const double rate = double(bytes) / parse / 1e6;
  std::printf(
      "trace: %zu references to %zu pages, %lld bytes parsed at %.0f MB/s (target >= 300) %s\n",
      refs.ids.size(), refs.pages.size(), bytes, rate, verdict(rate >= 300));
  study::NextUses next;
  const double pass = median_seconds(3, [&] { next = study::next_uses(refs); });
  std::printf("opt's next uses, one backward pass: %.1f ms (once for every frame count)\n",
              pass * 1e3);
  for (int frames : {64, 4096}) {
    std::vector<std::int32_t> frame_of(refs.pages.size()), held(static_cast<size_t>(frames));
    long long c_faults = 0;
    auto c_loop = [&] {
      std::fill(frame_of.begin(), frame_of.end(), -1);
      std::fill(held.begin(), held.end(), -1);
      c_faults = fifo_loop(refs.ids.data(), refs.ids.size(), frame_of.data(), held.data(), frames);
    };
    std::printf("%d frames: C FIFO loop %.1f ms\n", frames, median_seconds(5, c_loop) * 1e3);
    for (study::PagingPolicy policy : study::all_paging_policies) {
      long long faults = 0;
      // The C loop and the engine take turns, so a change in the machine's
      // load between them falls on both; the ratio is the median of the turns'.
      std::vector<double> times, ratios;
      for (int turn = 0; turn < 9; ++turn) {
        const double c = median_seconds(1, c_loop);
        times.push_back(median_seconds(
            1, [&] { faults = study::count_faults(policy, refs, frames, {}, &next); }));
        ratios.push_back(times.back() / c);
      }
      std::sort(times.begin(), times.end());
      std::sort(ratios.begin(), ratios.end());
      const double ratio = ratios[ratios.size() / 2];
      std::printf("  %-6s %8.1f ms  %5.2fx the C loop (%.2f-%.2f; target <= 3) %-6s  %lld faults\n",
                  std::string(study::policy_name(policy)).c_str(), times[times.size() / 2] * 1e3,
                  ratio, ratios.front(), ratios.back(), verdict(ratio <= 3), faults);
    }
  }
  return 0;
}

// Bursts of 1 to 20 units arriving 0 to 22 units apart: the CPU busy nine
// tenths of the time, as a workload the CPU keeps up with.
std::vector<study::Job> workload(int count) {
  study::Seeded draw(3);
  std::vector<study::Job> jobs;
  long long arrival = 0;
  for (int j = 0; j < count; ++j) {
    arrival += draw.below(23);
    jobs.push_back({"P" + std::to_string(j), arrival, 1 + draw.below(20), draw.below(10)});
  }
  return jobs;
}

int time_sched() {
  // Freed memory is kept for the next run at both sizes alike: otherwise the
  // large runs alone pay for mapping fresh pages each time.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const std::vector<study::Job> small = workload(10000), large = workload(1000000);
  for (study::SchedPolicy policy : study::all_sched_policies) {
    const double s = median_seconds(5, [&] { study::schedule(policy, small, {}); }) / 1e4;
    const double l = median_seconds(3, [&] { study::schedule(policy, large, {}); }) / 1e6;
    std::printf("  %-20s %6.3f us a job at 10^4, %6.3f at 10^6: %.2fx (target <= 2) %s\n",
                std::string(study::policy_name(policy)).c_str(), s * 1e6, l * 1e6, l / s,
                verdict(l / s <= 2));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make-trace" && argc == 4) return make_trace(argv[2], std::atoll(argv[3]));
  if (mode == "paging" && argc == 3) return time_paging(argv[2]);
  if (mode == "sched" && argc == 2) return time_sched();
  std::fprintf(stderr, "usage: compare_bench make-trace FILE N | paging FILE | sched\n");
  return 2;
}

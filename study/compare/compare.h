// compare.h: the policy comparisons of `osdemo compare`, for the command and
// the browser alike: the input as text (or a line reader over a file), the
// options, and the comparison in any of its four forms. Nothing here touches
// a file or a process; bad input throws InputError with its line and field.
//
//   study::CompareOptions options;            // defaults as on the command line
//   options.policies = {"fifo", "opt"};
//   std::string json = study::compare_json(study::Family::paging, "1 2 3 4 1 2 5", options);
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/compare/alloc_compare.h"
#include "study/compare/translate_compare.h"
#include "study/inputs/line_reader.h"
#include "study/policies/disk.h"
#include "study/policies/paging.h"
#include "study/policies/schedule.h"
#include "study/render/chart_style.h"

namespace study {

enum class Family { sched, paging, disk, deadlock, translate, alloc };
std::optional<Family> family_named(std::string_view name);

struct CompareOptions {
  std::vector<std::string> policies;  // by name; empty: every policy of the family
  SchedOptions sched;
  std::string frames = "1-7";  // a list or range of frame counts
  PagingOptions paging;
  bool trace = false;  // the paging input is a memory trace, not page numbers
  long long page_size = 4096;
  bool steps = false;  // the frame table of every run
  DiskOptions disk;
  TranslateOptions translate;
  AllocOptions alloc;
  ChartStyle style{false, false, 80};  // of the terminal text
};

// One family's comparison, able to take each of the four forms.
struct Compared {
  virtual ~Compared() = default;
  virtual std::string text(const ChartStyle& style) const = 0;
  virtual nlohmann::ordered_json json() const = 0;
  virtual std::string csv() const = 0;
  virtual std::string svg() const = 0;
};

class Comparison {
 public:
  // The comparison of the input a file holds: a workload, page numbers or a
  // memory trace, cylinder numbers, a banker's state, addresses, or
  // allocation requests.
  static Comparison of_file(Family family, LineReader& input, const CompareOptions& options);
  // Page or cylinder numbers already read (from the command's arguments).
  static Comparison of_numbers(Family family, const std::vector<long long>& numbers,
                               const CompareOptions& options);
  // Addresses (translate) or process sizes (alloc) as the command's arguments.
  static Comparison of_arguments(Family family, const std::vector<std::string>& arguments,
                                 const CompareOptions& options);

  std::string text() const { return compared_->text(style_); }
  nlohmann::ordered_json json() const { return compared_->json(); }
  std::string csv() const { return compared_->csv(); }
  std::string svg() const { return compared_->svg(); }

 private:
  Comparison(std::unique_ptr<Compared> compared, const ChartStyle& style)
      : compared_(std::move(compared)), style_(style) {}

  std::unique_ptr<Compared> compared_;
  ChartStyle style_;
};

// The options given as lists: "--mlfq-quanta 8,16,fcfs" (only the last level
// may be fcfs) and "--tickets 3,1,2"; bad ones throw OptionError.
std::vector<long long> mlfq_quanta_of(std::string_view text);
std::vector<long long> tickets_of(std::string_view text);

// The largest page or cylinder number the family's input may hold.
long long largest_number(Family family, const CompareOptions& options);

// The entry points of the browser edition: the input as a file would hold it.
std::string compare_text(Family family, std::string_view input, const CompareOptions& options);
std::string compare_json(Family family, std::string_view input, const CompareOptions& options);
std::string compare_csv(Family family, std::string_view input, const CompareOptions& options);
std::string compare_svg(Family family, std::string_view input, const CompareOptions& options);

}  // namespace study

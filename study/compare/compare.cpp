// compare.cpp: the options checked, the policies named, the input parsed and
// compared, and the comparison in each form.
#include "study/compare/compare.h"

#include <algorithm>
#include <climits>

#include "study/compare/alloc_compare.h"
#include "study/compare/deadlock_compare.h"
#include "study/compare/disk_compare.h"
#include "study/compare/paging_compare.h"
#include "study/compare/realtime_compare.h"
#include "study/compare/report_text.h"
#include "study/compare/sched_compare.h"
#include "study/compare/translate_compare.h"
#include "study/inputs/banker_state.h"
#include "study/inputs/input_error.h"
#include "study/inputs/numbers.h"
#include "study/inputs/references.h"
#include "study/inputs/workload.h"
#include "study/policies/named.h"

namespace study {

namespace {

// Turns a family, its input and the options into one comparison that can be asked for text, JSON,
// CSV or SVG. Each path resolves the policy names where the family has policies, calls that
// family's compare or translate functions, and wraps the result in Forms, whose template arguments
// are the four functions that print it; callers then see only Compared. Limits that depend on the
// input, such as the number of slices, are checked after parsing but before the simulation they
// protect. Bad options throw OptionError, and an empty list of references or requests throws
// InputError. The entry points at the end run the whole path once per call, for one form.
template <typename C, std::string (*text_of)(const C&, const ChartStyle&),
          nlohmann::ordered_json (*json_of)(const C&), std::string (*csv_of)(const C&),
          std::string (*svg_of)(const C&)>
struct Forms final : Compared {
  // Takes the result by value and moves it in, so a caller that moves or passes a temporary does
  // not copy the runs.
  explicit Forms(C made) : c(std::move(made)) {}
  std::string text(const ChartStyle& style) const override { return text_of(c, style); }
  nlohmann::ordered_json json() const override { return json_of(c); }
  std::string csv() const override { return csv_of(c); }
  std::string svg() const override { return svg_of(c); }
  C c;
};

using SchedForms = Forms<SchedComparison, sched_text, sched_json, sched_csv, sched_svg>;
using RtForms = Forms<RtComparison, realtime_text, realtime_json, realtime_csv, realtime_svg>;
using PagingForms = Forms<PagingComparison, paging_text, paging_json, paging_csv, paging_svg>;
using DiskForms = Forms<DiskComparison, disk_text, disk_json, disk_csv, disk_svg>;
using DeadlockForms =
    Forms<DeadlockComparison, deadlock_text, deadlock_json, deadlock_csv, deadlock_svg>;
using TranslateForms =
    Forms<TranslateComparison, translate_text, translate_json, translate_csv, translate_svg>;
using AllocForms = Forms<AllocComparison, alloc_text, alloc_json, alloc_csv, alloc_svg>;

// family_named searches this table, so a new Family value needs a row here as well as a case in
// of_file.
constexpr Named<Family> families[] = {
    {Family::sched, "sched"},       {Family::paging, "paging"},       {Family::disk, "disk"},
    {Family::deadlock, "deadlock"}, {Family::translate, "translate"}, {Family::alloc, "alloc"}};

// Slices, boosts or aging scans past these would take minutes, not seconds.
constexpr long long most_slices = 20000000;
constexpr size_t most_aged_jobs = 20000;
// Lottery and stride look at every ready job for each quantum.
constexpr long long most_choice_steps = 1000000000;
// The cap for one process; the sum over all processes has its own limit, most_drawn, checked for
// lottery only.
constexpr long long most_tickets = 1000000;
// Several CPUs are simulated a unit of time at a time.
constexpr int most_cpus = 64;
// Counts time multiplied by CPUs, so more CPUs leave less time: 4 CPUs may run 25000000 units
// each.
constexpr long long most_cpu_units = 100000000;
// Used twice: as the default list when --cpus is over 1 and no policy is named, and in check_sched
// to refuse any other policy that was named.
constexpr SchedPolicy several_cpu_policies[] = {SchedPolicy::fcfs,
                                                SchedPolicy::sjf,
                                                SchedPolicy::srtf,
                                                SchedPolicy::priority,
                                                SchedPolicy::priority_preemptive,
                                                SchedPolicy::rr};
// A hyperperiod's jobs each take a few events among all the tasks.
constexpr long long most_hyperperiod = 1000000000;
// Counted over one hyperperiod and all tasks together, as the sum of hyperperiod / period.
constexpr long long most_periodic_jobs = 1000000;
constexpr long long most_drawn = 4294967296;  // osdemo's generator draws below 2^32 at most

// The message is an ordinary argument, built even when the check holds. Expressions in it must
// therefore be valid to evaluate in both cases.
void check(bool holds, const std::string& what) {
  if (!holds) throw OptionError(what);
}

// Resolves names against one family's table. No names means the whole table in its own order;
// otherwise the order given is kept and repeats are dropped, so "rr", "fcfs", "rr" gives rr, then
// fcfs. The array is taken by reference so that its length is deduced.
template <typename Policy, size_t count>
std::vector<Policy> policies_named(const std::vector<std::string>& names,
                                   const Policy (&all)[count]) {
  if (names.empty()) return {std::begin(all), std::end(all)};
  std::vector<Policy> chosen;
  for (const std::string& name : names) {
    const auto found = std::find_if(std::begin(all), std::end(all),
                                    [&](Policy p) { return policy_name(p) == name; });
    // The known names are gathered only on failure, and from the table passed in, so the message
    // lists what this family accepts.
    if (found == std::end(all)) {
      std::vector<std::string> known;
      for (Policy p : all) known.emplace_back(policy_name(p));
      throw OptionError("--policies: " + study::quoted(name) + " is not one of " +
                        joined(known, ", "));
    }
    if (std::find(chosen.begin(), chosen.end(), *found) == chosen.end()) chosen.push_back(*found);
  }
  return chosen;
}

// Refuses options out of range and workloads that would take too long under the chosen policies.
// The range checks come first because the later estimates divide by quantum, the last MLFQ quantum
// and cpus, which must be at least 1 by then.
void check_sched(const std::vector<Job>& jobs, const SchedOptions& o,
                 const std::vector<SchedPolicy>& policies) {
  const long long limit = 1000000000;
  check(o.quantum >= 1 && o.quantum <= limit, "--quantum: from 1 to 1000000000");
  // Must precede every use of mlfq_quanta.back(), which is undefined on an empty vector.
  check(!o.mlfq_quanta.empty() && o.mlfq_quanta.size() <= 16, "--mlfq-quanta: 1 to 16 levels");
  // The loop variable has to be a reference: the last level is recognised by comparing addresses,
  // and a copy would never match. An unlimited quantum in an earlier level would keep jobs from
  // ever being moved on by it.
  for (const long long& q : o.mlfq_quanta)
    check(q >= 1 && (q <= limit || (q == unlimited_quantum && &q == &o.mlfq_quanta.back())),
          "--mlfq-quanta: each from 1 to 1000000000, the last may be fcfs");
  // No tickets at all is accepted; otherwise there must be exactly one count per process.
  check(o.tickets.empty() || o.tickets.size() == jobs.size(),
        "--tickets: " + plural(long(o.tickets.size()), "count") + " for " +
            plural(long(jobs.size()), "process", "processes"));
  for (long long t : o.tickets)
    check(t >= 1 && t <= most_tickets, "--tickets: each from 1 to 1000000");
  check(o.stride_constant >= 1 && o.stride_constant <= limit,
        "--stride-constant: from 1 to 1000000000");
  check(o.mlfq_boost >= 0 && o.mlfq_boost <= limit, "--mlfq-boost: from 0 to 1000000000");
  check(o.aging >= 0 && o.aging <= limit, "--aging: from 0 to 1000000000");
  check(o.switch_cost >= 0 && o.switch_cost <= limit, "--switch-cost: from 0 to 1000000000");
  // total is the work used by the estimates below, and latest the last arrival. Only the odd
  // entries of bursts are added to job.burst: with bursts of 4, 10 and 3, the loop adds the 10.
  long long total = 0, latest = 0;
  for (const Job& job : jobs) {
    total += job.burst, latest = std::max(latest, job.arrival);
    for (size_t k = 1; k < job.bursts.size(); k += 2) total += job.bursts[k];
  }
  auto has = [&](SchedPolicy p) { return std::count(policies.begin(), policies.end(), p) > 0; };
  check(o.cpus >= 1 && o.cpus <= most_cpus, "--cpus: from 1 to " + std::to_string(most_cpus));
  // The simulation for several CPUs covers fewer features, so options and workloads it does not
  // take are refused here instead of being ignored.
  if (o.cpus > 1) {
    for (SchedPolicy p : policies)
      check(std::count(std::begin(several_cpu_policies), std::end(several_cpu_policies), p) > 0,
            "--cpus: " + std::string(policy_name(p)) + " schedules one CPU only");
    check(o.switch_cost == 0, "--switch-cost: one CPU only");
    check(o.aging == 0, "--aging: one CPU only");
    check(std::none_of(jobs.begin(), jobs.end(), [](const Job& j) { return !j.bursts.empty(); }),
          "--cpus: a workload without I/O bursts only");
    // The last arrival plus all the work bounds the time even if the jobs ran one after another.
    // Dividing the limit by cpus, rather than multiplying the time, keeps the comparison clear of
    // overflow.
    check((latest + total) <= most_cpu_units / o.cpus, "--cpus: the workload runs more than " +
                                                           std::to_string(most_cpu_units) +
                                                           " CPU units, simulated one at a time");
  }
  // The division rounds down, so with a quantum of 4 a total of 80000003 still counts as 20000000
  // slices and passes, while 80000004 fails.
  if (has(SchedPolicy::rr))
    check(total / o.quantum <= most_slices, "--quantum " + std::to_string(o.quantum) +
                                                " would cut this workload into more than " +
                                                std::to_string(most_slices) + " slices");
  if (has(SchedPolicy::mlfq)) {
    // The last level is the one measured because a long job ends up there and is cut by its
    // quantum from then on.
    check(total / o.mlfq_quanta.back() <= most_slices,
          "--mlfq-quanta: the last level's quantum would cut this workload into more than " +
              std::to_string(most_slices) + " slices");
    // A boost of 0 means none, and testing it first also avoids dividing by zero. The time is
    // estimated as the last arrival, the work and one switch per job; a boost every 10 units
    // passes up to 200000009 units.
    check(o.mlfq_boost == 0 ||
              (latest + total + long(jobs.size()) * o.switch_cost) / o.mlfq_boost <= most_slices,
          "--mlfq-boost " + std::to_string(o.mlfq_boost) + " would boost more than " +
              std::to_string(most_slices) + " times");
  }
  // A stride is the constant divided by the tickets, in whole numbers. With a constant of 100, 101
  // tickets would give a stride of 0 and that process would never fall behind in its turn.
  if (has(SchedPolicy::stride))
    for (long long t : o.tickets)
      check(t <= o.stride_constant, "--tickets: each at most the stride constant, " +
                                        std::to_string(o.stride_constant) +
                                        " (a stride is a whole number)");
  if (has(SchedPolicy::lottery) || has(SchedPolicy::stride)) {
    // Adding one slice per job covers the shorter slice that each may end with: three jobs of 5
    // under a quantum of 4 take 6 slices, and 15 / 4 + 3 is 6.
    const long long slices = total / o.quantum + long(jobs.size());
    // The cost is slices times jobs, compared by division so that the product cannot overflow.
    // With 1000 jobs, up to 1000000 slices pass.
    check(slices <= most_choice_steps / long(jobs.size()),
          "lottery and stride: " + std::to_string(slices) + " quanta among " +
              plural(long(jobs.size()), "process", "processes") + " would take more than " +
              std::to_string(most_choice_steps) + " steps; a larger --quantum cuts them");
  }
  // The draw must be able to reach every ticket. At 1000000 tickets each, 4294 processes fit under
  // the limit and 4295 do not. Without tickets the sum is 0 and passes.
  if (has(SchedPolicy::lottery)) {
    long long held = 0;
    for (long long t : o.tickets) held += t;
    check(held <= most_drawn, "--tickets: at most " + std::to_string(most_drawn) + " in all");
  }
  if (has(SchedPolicy::hrrn))
    check(jobs.size() <= most_aged_jobs,
          "hrrn: at most " + std::to_string(most_aged_jobs) + " processes");
  // Aging matters here only with a priority policy; under the others a large workload is not
  // refused because of it.
  if (o.aging > 0 && (has(SchedPolicy::priority) || has(SchedPolicy::priority_preemptive)))
    check(jobs.size() <= most_aged_jobs,
          "--aging: at most " + std::to_string(most_aged_jobs) + " processes");
}

// rm and edf schedule periodic tasks, so they go apart from the other policies.
bool asks_realtime(const std::vector<std::string>& names) {
  // Returns true when all names are real-time policies and false when none are. An empty list
  // counts 0 and is false, so the default is the ordinary policies. A mix such as "rm", "fcfs"
  // counts 1 of 2 and throws.
  const auto realtime = [](const std::string& name) { return rt_policy_named(name).has_value(); };
  const long long count = std::count_if(names.begin(), names.end(), realtime);
  check(count == 0 || count == long(names.size()),
        "--policies: rm and edf schedule periodic tasks (name period burst [deadline]), so they "
        "go apart from the other policies");
  return count > 0;
}

// Reads the input as periodic tasks instead of jobs, so it must be chosen before anything has been
// read from the LineReader.
std::unique_ptr<Compared> periodic_result(LineReader& input, const CompareOptions& options) {
  check(options.sched.switch_cost == 0, "--switch-cost: not for rm and edf");
  std::vector<PeriodicTask> tasks = parse_tasks(input);
  const long long hyperperiod = hyperperiod_of(tasks, most_hyperperiod);
  // hyperperiod_of is given the limit, and a result that is not positive is taken to mean the
  // limit was passed.
  check(hyperperiod > 0, "the hyperperiod (the least common multiple of the periods) is over " +
                             std::to_string(most_hyperperiod));
  long long jobs = 0;
  // Each division is exact because the hyperperiod is a multiple of every period: periods 4 and 6
  // give 12, hence 3 + 2 = 5 jobs.
  for (const PeriodicTask& task : tasks) jobs += hyperperiod / task.period;
  check(jobs <= most_periodic_jobs, "the hyperperiod, " + std::to_string(hyperperiod) +
                                        ", holds more than " + std::to_string(most_periodic_jobs) +
                                        " jobs");
  const auto policies = policies_named(options.policies, all_rt_policies);
  return std::make_unique<RtForms>(compare_realtime(std::move(tasks), policies));
}

// Shared by plain page numbers and memory traces, which both arrive as References by now.
std::unique_ptr<Compared> paging_result(const References& refs, const CompareOptions& options) {
  if (refs.ids.empty()) throw InputError("no references (page numbers, or accesses of a trace)");
  const std::vector<int> frames = parse_frame_counts(options.frames);
  if (options.steps) {
    // Keeping a frame table for every step grows with the references, so these limits apply only
    // when steps are asked for.
    check(refs.ids.size() <= most_steps, "--steps: at most " + std::to_string(most_steps) +
                                             " references (got " + std::to_string(refs.ids.size()) +
                                             ")");
    // Plain page numbers from a file are already held to INT_MAX when read; pages of a trace are
    // 64-bit and can be larger.
    check(std::all_of(refs.pages.begin(), refs.pages.end(),
                      [](std::uint64_t p) { return p <= std::uint64_t(INT_MAX); }),
          "--steps: page numbers up to 2147483647 only");
  }
  const auto policies = policies_named(options.policies, all_paging_policies);
  return std::make_unique<PagingForms>(
      compare_paging(refs, policies, frames, options.paging, options.steps));
}

// Any family other than paging is handled as disk, so callers must pass one of these two.
std::unique_ptr<Compared> numbers_result(Family family, const std::vector<long long>& numbers,
                                         const CompareOptions& options) {
  if (family == Family::paging) return paging_result(references_of(numbers), options);
  if (numbers.empty()) throw InputError("no requests (cylinder numbers)");
  const auto policies = policies_named(options.policies, all_disk_policies);
  return std::make_unique<DiskForms>(compare_disk(numbers, policies, options.disk));
}

std::unique_ptr<Compared> alloc_result(const AllocSetup& setup, AllocInput input,
                                       const CompareOptions& options) {
  // An empty list is passed on as empty, not widened to all policies as policies_named would do,
  // so that alloc_policies can tell that none were named and choose those that suit the form.
  const auto policies = alloc_policies(
      setup, options.policies.empty() ? std::vector<AllocPolicy>()
                                      : policies_named(options.policies, all_alloc_policies));
  return std::make_unique<AllocForms>(
      compare_alloc(setup, std::move(input), policies, options.alloc.compact));
}

}  // namespace

std::vector<long long> mlfq_quanta_of(std::string_view text) {
  std::vector<long long> quanta;
  for (std::string_view quantum : fields_of(text)) {
    // Looks at the level before the one being added, so "8,16,fcfs" passes and "fcfs,8" throws on
    // reaching the 8.
    if (!quanta.empty() && quanta.back() == unlimited_quantum)
      throw OptionError("--mlfq-quanta: only the last level may be fcfs");
    quanta.push_back(quantum == "fcfs"
                         ? unlimited_quantum
                         : whole_number(quantum, 1, 1000000000, {0, 0, "", "--mlfq-quanta"}));
  }
  return quanta;
}

std::vector<long long> tickets_of(std::string_view text) {
  std::vector<long long> tickets;
  // The same range is checked again in check_sched, because CompareOptions can also be filled
  // without going through this function.
  for (std::string_view count : fields_of(text))
    tickets.push_back(whole_number(count, 1, most_tickets, {0, 0, "", "--tickets"}));
  return tickets;
}

std::optional<Family> family_named(std::string_view name) {
  return policy_in(families, name);
}

long long largest_number(Family family, const CompareOptions& options) {
  // Cylinders are numbered from 0, so 200 of them end at 199.
  if (family == Family::disk) return options.disk.cylinders - 1;
  return INT_MAX;
}

Comparison Comparison::of_numbers(Family family, const std::vector<long long>& numbers,
                                  const CompareOptions& options) {
  if (family == Family::disk) {
    const DiskOptions& d = options.disk;
    // The cylinder count is checked before the head and the requests, whose limits are derived
    // from it.
    check(d.cylinders >= 1 && d.cylinders <= most_cylinders,
          "--cylinders: from 1 to " + std::to_string(most_cylinders));
    check(d.head >= 0 && d.head < d.cylinders,
          "--head: from 0 to " + std::to_string(d.cylinders - 1));
    // Needed for numbers that did not come through of_file, which already limits them while
    // reading. Requests are counted from 1 in the message.
    for (size_t i = 0; i < numbers.size(); ++i)
      check(numbers[i] <= d.cylinders - 1,
            "request " + std::to_string(i + 1) + ": cylinder " + std::to_string(numbers[i]) +
                " is past the last cylinder, " + std::to_string(d.cylinders - 1));
  }
  return Comparison(numbers_result(family, numbers, options), options.style);
}

Comparison Comparison::of_file(Family family, LineReader& input, const CompareOptions& options) {
  switch (family) {
    case Family::sched: {
      // Decided before parsing, since the policies determine whether the lines are tasks or jobs.
      if (asks_realtime(options.policies))
        return Comparison(periodic_result(input, options), options.style);
      std::vector<Job> jobs = parse_workload(input);
      // With several CPUs, only the default list is narrowed. Names given are still looked up
      // among all policies, so check_sched can say that a known policy schedules one CPU only
      // instead of calling it unknown.
      const auto policies = options.sched.cpus > 1 && options.policies.empty()
                                ? policies_named(options.policies, several_cpu_policies)
                                : policies_named(options.policies, all_sched_policies);
      // Has to run before the jobs are moved into compare_sched on the next statement.
      check_sched(jobs, options.sched, policies);
      return Comparison(
          std::make_unique<SchedForms>(compare_sched(std::move(jobs), policies, options.sched)),
          options.style);
    }
    case Family::paging:
      if (options.trace) {
        // The page size is checked first because parse_trace uses it to turn addresses into pages.
        check(options.page_size >= 1 && options.page_size <= largest_page_size,
              "--page-size: from 1 to " + std::to_string(largest_page_size));
        return Comparison(paging_result(parse_trace(input, options.page_size), options),
                          options.style);
      }
      return of_numbers(family, numbers_in(input, "page", INT_MAX), options);
    case Family::disk:
      // of_numbers checks this too, but the limit passed to numbers_in is computed from the count
      // before that call.
      check(options.disk.cylinders >= 1 && options.disk.cylinders <= most_cylinders,
            "--cylinders: from 1 to " + std::to_string(most_cylinders));
      return of_numbers(family, numbers_in(input, "cylinder", options.disk.cylinders - 1), options);
    case Family::deadlock:
      return Comparison(
          std::make_unique<DeadlockForms>(compare_deadlock(parse_banker_state(input))),
          options.style);
    case Family::translate: {
      // The setup comes from the options alone; the addresses read next are then added to the same
      // object.
      TranslateComparison c = translate_setup(options.translate);
      translate_addresses(c, input);
      return Comparison(std::make_unique<TranslateForms>(std::move(c)), options.style);
    }
    case Family::alloc: {
      // Built before the requests are parsed, so a bad option is reported ahead of a bad line.
      const AllocSetup setup = alloc_setup(options.alloc);
      return Comparison(alloc_result(setup, parse_alloc_requests(input, largest_memory), options),
                        options.style);
    }
  }
  // Every enumerator returns or throws above, so this is reached only by a value cast from outside
  // the enum.
  throw InputError("no such family");
}

Comparison Comparison::of_arguments(Family family, const std::vector<std::string>& arguments,
                                    const CompareOptions& options) {
  // Any family but translate is handled as alloc here, so the caller must choose between those
  // two.
  if (family == Family::translate) {
    TranslateComparison c = translate_setup(options.translate);
    translate_arguments(c, arguments);
    return Comparison(std::make_unique<TranslateForms>(std::move(c)), options.style);
  }
  const AllocSetup setup = alloc_setup(options.alloc);
  return Comparison(
      alloc_result(setup, alloc_requests_of_arguments(arguments, largest_memory), options),
      options.style);
}

namespace {

// Gives text in memory the same reader and path as a file. The source is declared before the
// reader that draws on it, and so outlives it.
Comparison of_text(Family family, std::string_view input, const CompareOptions& options) {
  StringSource source(input);
  LineReader lines(source);
  return Comparison::of_file(family, lines, options);
}

}  // namespace

std::string compare_text(Family family, std::string_view input, const CompareOptions& options) {
  return of_text(family, input, options).text();
}
std::string compare_json(Family family, std::string_view input, const CompareOptions& options) {
  // dump leaves no newline at the end, so one is added; the 2 is the indent.
  return of_text(family, input, options).json().dump(2) + "\n";
}
std::string compare_csv(Family family, std::string_view input, const CompareOptions& options) {
  return of_text(family, input, options).csv();
}
std::string compare_svg(Family family, std::string_view input, const CompareOptions& options) {
  return of_text(family, input, options).svg();
}

}  // namespace study

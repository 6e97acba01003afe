// realtime_compare.cpp: the real-time comparison and its four forms.
#include "study/compare/realtime_compare.h"

#include <algorithm>

#include "study/compare/report_text.h"
#include "study/render/compare_charts.h"
#include "study/render/gantt.h"
#include "study/render/json.h"
#include "study/render/svg_charts.h"
#include "study/render/table.h"

namespace study {
namespace {

// Schedules one set of periodic tasks under each policy asked for, then writes the result as
// terminal text, JSON, CSV or SVG. compare_realtime does the scheduling once; the four output
// functions only read the finished comparison, so they all describe the same schedules. Schedules
// refer to tasks by index, so the task list must keep the order it had when they were made. Charts
// in the text and the SVG stop at this many segments, while the JSON carries every segment.
constexpr size_t most_charted = 1000;
// A bound test lists each burst / period up to this many tasks.
constexpr size_t most_terms = 10;

// Printed in full whichever policies were asked for. It describes behaviour settled by
// schedule_periodic, so a change there to ties, late jobs or switch counting must be matched here.
const char* const rules_text =
    "Rules: time is in whole units; every task releases a job at 0 and at each period after, "
    "which must finish by its release + its deadline (the period when not given); rm gives the "
    "shorter period the higher priority, fixed (equal periods: the earlier line); edf runs the "
    "job with the earliest deadline, the running job keeping the CPU against an equal one, then "
    "the earlier line; both preempt only for a strictly better job; a job unfinished at its "
    "deadline has missed it and is given up then; the CPU is idle while no job is active; a "
    "context switch is a dispatch of a job directly after another job ran.";

// Starts a zero for every task, so a task that missed nothing still has an entry at its index.
// With three tasks, misses of tasks 0, 2 and 0 give 2, 0, 1.
std::vector<long long> missed_by_task(const RtComparison& c, const RtSchedule& s) {
  std::vector<long long> missed(c.tasks.size(), 0);
  for (const MissedDeadline& m : s.missed) ++missed[m.task];
  return missed;
}

// Writes the test as a sum, a limit and a verdict. Bursts 1 and 2 with periods 4 and 5 read "U =
// 1/4 + 2/5 = 0.6500".
std::string bound_line(const RtComparison& c, const RtSchedule& s) {
  const BoundTest test = bound_test(s.policy, c.tasks);
  std::vector<std::string> terms;
  for (const PeriodicTask& task : c.tasks)
    terms.push_back(std::to_string(task.burst) + "/" + std::to_string(task.period));
  // Beyond most_terms tasks the sum is dropped, but the total after it is still printed.
  const std::string sum = c.tasks.size() <= most_terms ? joined(terms, " + ") + " = " : "";
  const std::string n = std::to_string(c.tasks.size());
  // The rm limit depends on the number of tasks, so its formula is shown with n filled in: two
  // tasks give 2(2^(1/2) - 1) = 0.8284. For edf it is plainly 1.
  const std::string limit = s.policy == RtPolicy::rm
                                ? "n(2^(1/n) - 1) = " + n + "(2^(1/" + n +
                                      ") - 1) = " + fixed(test.limit, 4) + " for " +
                                      plural(long(c.tasks.size()), "task")
                                : "1";
  std::string verdict;
  // One task with a deadline shorter than its period is enough to make the comparison with the
  // limit inconclusive.
  const bool deadline_short = std::any_of(
      c.tasks.begin(), c.tasks.end(), [](const PeriodicTask& t) { return t.deadline < t.period; });
  // This case must come first, or a low utilisation would be reported as a guarantee it does not
  // give. After it, U = 0.9 for two tasks is undecided under rm, being over 0.8284, but within the
  // limit of 1 under edf.
  if (deadline_short)
    verdict = "the test holds only where every deadline is the period, so it cannot tell here";
  else if (test.utilisation <= test.limit)
    verdict = "at most the limit, so every deadline is met";
  else if (s.policy == RtPolicy::rm)
    verdict = "over the limit, so the test cannot tell (the schedule shows)";
  else
    verdict = "over 1: the CPU cannot do all the work, so some deadline is missed";
  return "utilisation bound test: U = " + sum + fixed(test.utilisation, 4) + ", the limit " +
         limit + ": " + verdict;
}

std::string missed_line(const RtComparison& c, const RtSchedule& s) {
  if (s.missed.empty()) return "no deadline missed";
  std::vector<std::string> items;
  for (const MissedDeadline& m : s.missed) {
    // The check comes before an item is added, so exactly ten misses are listed without a tail,
    // and twelve give ten items and "and 2 more".
    if (items.size() == most_terms) {
      items.push_back("and " + std::to_string(s.missed.size() - most_terms) + " more");
      break;
    }
    items.push_back(c.tasks[m.task].name + " (released at " + std::to_string(m.release) +
                    ", deadline " + std::to_string(m.deadline) + ")");
  }
  return plural(long(s.missed.size()), "missed deadline") + ": " + joined(items, ", ");
}

// Each row joins a task with the job count and misses at the same index, so s.jobs must have an
// entry for every task.
Table task_table(const RtComparison& c, const RtSchedule& s) {
  Table table{"", {"task", "period", "burst", "deadline", "jobs", "missed"}, {}};
  const std::vector<long long> missed = missed_by_task(c, s);
  for (size_t t = 0; t < c.tasks.size(); ++t) {
    const PeriodicTask& task = c.tasks[t];
    table.rows.push_back(cells_of({task.name, std::to_string(task.period),
                                   std::to_string(task.burst), std::to_string(task.deadline),
                                   std::to_string(s.jobs[t]), std::to_string(missed[t])}));
  }
  return table;
}

// A fraction, not a percentage: busy 45 of 60 gives 0.75. A zero hyperperiod gives 0 instead of
// dividing by it.
double used(const RtSchedule& s) {
  return s.hyperperiod > 0 ? double(s.busy) / double(s.hyperperiod) : 0;
}

}  // namespace

RtComparison compare_realtime(std::vector<PeriodicTask> tasks,
                              const std::vector<RtPolicy>& policies) {
  RtComparison c{std::move(tasks), {}};
  // Reads c.tasks, since the parameter has already been moved from. Schedules follow the order of
  // the policies, and a policy given twice is scheduled twice.
  for (RtPolicy policy : policies) c.schedules.push_back(schedule_periodic(policy, c.tasks));
  return c;
}

std::string realtime_text(const RtComparison& c, const ChartStyle& style) {
  std::vector<std::string> names;
  for (const RtSchedule& s : c.schedules) names.emplace_back(policy_name(s.policy));
  // Needs at least one schedule, since front() on an empty vector is undefined. The first one's
  // hyperperiod speaks for all, as they share the same tasks.
  const long long hyperperiod = c.schedules.front().hyperperiod;
  std::string out = plural(long(c.tasks.size()), "task") + " under " + joined(names, ", ") +
                    " over one hyperperiod, 0 to " + std::to_string(hyperperiod) + "\n";
  out += paragraph(rules_text, style.width);
  for (const RtSchedule& s : c.schedules) {
    out += "\n" + std::string(policy_name(s.policy)) + "\n";
    if (s.timeline.size() <= most_charted)
      out += gantt_chart(s.timeline, style);
    else
      out += "(no chart: " + std::to_string(s.timeline.size()) + " segments, more than " +
             std::to_string(most_charted) + ")\n";
    out += paragraph(bound_line(c, s), style.width);
    out += paragraph(missed_line(c, s), style.width);
    out += text_table(task_table(c, s));
    out += paragraph("utilisation " + fixed(100 * used(s), 1) + "%, " +
                         plural(s.context_switches, "context switch", "context switches"),
                     style.width);
  }
  // The closing table repeats each policy's totals side by side, with utilisation scaled to a
  // percentage.
  Table summary{"", {"policy", "missed", "utilisation", "switches"}, {}};
  for (const RtSchedule& s : c.schedules)
    summary.rows.push_back(
        cells_of({std::string(policy_name(s.policy)), std::to_string(s.missed.size()),
                  fixed(100 * used(s), 1) + "%", std::to_string(s.context_switches)}));
  return out + "\n" + text_table(summary);
}

nlohmann::ordered_json realtime_json(const RtComparison& c) {
  // Made an array explicitly, so that an empty list is written as [] and not as null.
  nlohmann::ordered_json policies = nlohmann::ordered_json::array();
  for (const RtSchedule& s : c.schedules) {
    nlohmann::ordered_json segments = nlohmann::ordered_json::array();
    // A segment's process is optional, so it goes through optional_json and is not dereferenced.
    for (const Segment& seg : s.timeline)
      segments.push_back(
          {{"process", optional_json(seg.process)}, {"start", seg.start}, {"end", seg.end}});
    const std::vector<long long> missed_of = missed_by_task(c, s);
    nlohmann::ordered_json processes = nlohmann::ordered_json::array();
    for (size_t t = 0; t < c.tasks.size(); ++t)
      processes.push_back({{"name", c.tasks[t].name},
                           {"period", c.tasks[t].period},
                           {"burst", c.tasks[t].burst},
                           {"deadline", c.tasks[t].deadline},
                           {"jobs", s.jobs[t]},
                           {"missed", missed_of[t]}});
    nlohmann::ordered_json missed = nlohmann::ordered_json::array();
    for (const MissedDeadline& m : s.missed)
      missed.push_back(
          {{"task", c.tasks[m.task].name}, {"release", m.release}, {"deadline", m.deadline}});
    // The two numbers are given without the verdict of the text form, so a reader must also
    // compare deadlines with periods.
    const BoundTest test = bound_test(s.policy, c.tasks);
    policies.push_back({{"policy", policy_name(s.policy)},
                        {"hyperperiod", s.hyperperiod},
                        {"segments", std::move(segments)},
                        {"processes", std::move(processes)},
                        {"missed", std::move(missed)},
                        {"bound", {{"utilisation", test.utilisation}, {"limit", test.limit}}},
                        {"utilisation", used(s)},
                        {"context_switches", s.context_switches}});
  }
  return {{"policies", std::move(policies)}};
}

std::string realtime_csv(const RtComparison& c) {
  std::string out = csv_line({"policy", "task", "period", "burst", "deadline", "jobs", "missed"});
  // One row for each policy and task, so the task's own columns repeat under every policy.
  for (const RtSchedule& s : c.schedules) {
    const std::vector<long long> missed = missed_by_task(c, s);
    for (size_t t = 0; t < c.tasks.size(); ++t) {
      const PeriodicTask& task = c.tasks[t];
      out += csv_line({std::string(policy_name(s.policy)), task.name, std::to_string(task.period),
                       std::to_string(task.burst), std::to_string(task.deadline),
                       std::to_string(s.jobs[t]), std::to_string(missed[t])});
    }
  }
  return out;
}

std::string realtime_svg(const RtComparison& c) {
  std::vector<std::string> pictures;
  // A schedule too long to chart is left out of the picture without a note, unlike in the text.
  for (const RtSchedule& s : c.schedules)
    if (s.timeline.size() <= most_charted)
      pictures.push_back(
          gantt_svg(s.timeline, std::string(policy_name(s.policy)) + ": " + missed_line(c, s)));
  return stacked_svg(pictures, "The periodic tasks under each real-time policy");
}

}  // namespace study

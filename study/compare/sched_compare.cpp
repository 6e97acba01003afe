// sched_compare.cpp: the scheduling comparison and its four forms.
#include "study/compare/sched_compare.h"

#include <algorithm>

#include "study/compare/report_text.h"
#include "study/render/compare_charts.h"
#include "study/render/gantt.h"
#include "study/render/json.h"
#include "study/render/svg_charts.h"
#include "study/render/table.h"

namespace study {
namespace {

// A chart of more segments than this is left out: it would fill pages.
constexpr size_t most_charted = 1000;

// One job with a burst list is enough, and the answer then changes the rules and the table columns
// for the whole workload.
bool has_io(const SchedComparison& c) {
  return std::any_of(c.jobs.begin(), c.jobs.end(), [](const Job& j) { return !j.bursts.empty(); });
}

// I/O burst k lies between CPU bursts k and k + 1, so three CPU bursts have two I/O bursts, k = 0
// and 1. Testing k + 1 avoids subtracting from the count, which would wrap round for a count of
// zero.
long long io_total(const Job& job) {
  long long total = 0;
  for (size_t k = 0; k + 1 < cpu_bursts(job); ++k) total += io_burst(job, k);
  return total;
}

// Looks at the schedules that were made, so the rules mention a policy only when its results are
// shown.
bool has(const SchedComparison& c, SchedPolicy policy) {
  return std::any_of(c.schedules.begin(), c.schedules.end(),
                     [&](const Schedule& s) { return s.policy == policy; });
}

// The unlimited quantum is a marker and not a length to print, so quanta of 8, 16 and unlimited
// read "8,16,fcfs".
std::string list_of(const std::vector<long long>& quanta) {
  std::vector<std::string> texts;
  for (long long q : quanta) texts.push_back(q == unlimited_quantum ? "fcfs" : std::to_string(q));
  return joined(texts, ",");
}

// An empty ticket list means one ticket each. Otherwise tickets are matched to jobs by index, so
// there must be at least as many tickets as jobs.
std::string tickets_rule(const SchedComparison& c) {
  if (c.options.tickets.empty()) return "every process holds 1 ticket";
  std::vector<std::string> held;
  for (size_t j = 0; j < c.jobs.size(); ++j)
    held.push_back(c.jobs[j].name + " " + std::to_string(c.options.tickets[j]));
  return "the tickets are " + joined(held, ", ");
}

// Collects one clause for each rule that applies to this comparison and joins them into a single
// sentence. The clauses describe what the scheduler does but do not control it, so a change to its
// behaviour needs the same change here.
std::string rules(const SchedComparison& c) {
  const SchedOptions& o = c.options;
  std::vector<std::string> rules{
      "time is in whole units", "a lower priority number is the higher priority",
      "among equal candidates the earlier arrival wins, then the earlier line"};
  if (has(c, SchedPolicy::srtf) || has(c, SchedPolicy::priority_preemptive))
    rules.push_back("srtf and priority-preemptive preempt only for a strictly better job");
  // The option settles a tie at a slice's end. With a quantum of 2, a job started at 0 and another
  // arriving at 2, the arrival queues first unless preempted_first is set.
  if (has(c, SchedPolicy::rr))
    rules.push_back("in rr (quantum " + std::to_string(o.quantum) + ") " +
                    (o.preempted_first ? "the job whose slice ended enters the queue before a "
                                         "job arriving at that moment"
                                       : "a job arriving at the moment a slice ends enters the "
                                         "queue before the job whose slice ended"));
  // Needs at least one quantum, because back() reads the last level to tell whether it is first
  // come, first served or round robin. The sentence about moving every job to the top appears only
  // for a boost above 0.
  if (has(c, SchedPolicy::mlfq))
    rules.push_back(
        "mlfq has one level per quantum (" + list_of(o.mlfq_quanta) +
        "): a job starts at the top, using up its quantum at a level moves it down "
        "one level, the last level is " +
        (o.mlfq_quanta.back() == unlimited_quantum ? "first come, first served" : "round robin") +
        ", and a higher level preempts a lower one, the preempted job going to the "
        "back of its level keeping the time it used there" +
        (o.mlfq_boost > 0
             ? "; every " + std::to_string(o.mlfq_boost) + " units every job moves to the top"
             : ""));
  if (has(c, SchedPolicy::hrrn))
    rules.push_back(
        "hrrn runs, to its end, the ready job with the highest response ratio (waiting + burst) / "
        "burst, waiting counted from its arrival");
  // Kept in a variable because the context switch rule further down words the cost differently for
  // these two policies.
  const bool shares = has(c, SchedPolicy::lottery) || has(c, SchedPolicy::stride);
  if (shares)
    rules.push_back(tickets_rule(c) + "; lottery and stride choose a job for each quantum (" +
                    std::to_string(o.quantum) +
                    "), which runs it or to its end, arrivals waiting for the next choice");
  if (has(c, SchedPolicy::lottery))
    rules.push_back(
        "lottery draws one of the ready jobs' tickets, numbered from 0 in line order, "
        "with osdemo's own generator (seed " +
        std::to_string(o.seed) + ": the same draws on every machine)");
  if (has(c, SchedPolicy::stride))
    rules.push_back("stride runs the ready job with the smallest pass and adds its stride (" +
                    std::to_string(o.stride_constant) +
                    " / its tickets, in whole units) to it; every pass starts at 0, and a job "
                    "arriving later starts at the smallest pass among the ready jobs");
  // Aging is mentioned only when it is switched on and a priority policy is among those compared,
  // since the clause speaks of priority numbers.
  if (o.aging > 0 && (has(c, SchedPolicy::priority) || has(c, SchedPolicy::priority_preemptive)))
    rules.push_back("a waiting job's priority number falls by one for every " +
                    std::to_string(o.aging) + " units it has waited");
  // The two endings follow io_parallel: with a device for each process, I/O never queues, while a
  // single device makes requests wait for one another.
  if (has_io(c))
    rules.push_back(
        std::string("a process alternates CPU and I/O bursts (burst io I/O-burst burst ...) and is "
                    "off the CPU during I/O; ") +
        (o.io_parallel ? "every process has its own I/O device"
                       : "one I/O device serves the I/O bursts first come, first served") +
        "; a process back from I/O enters the ready queue as if it arrived then, and sjf, srtf "
        "and hrrn go by its next CPU burst");
  // With one CPU none of this applies, so the clause is left out. Affinity changes only which idle
  // CPU a chosen job gets, not which job is chosen.
  if (o.cpus > 1)
    rules.push_back(
        std::to_string(o.cpus) +
        " CPUs, numbered from 0, share one ready queue: at each moment the ready jobs, best "
        "first, go to the idle CPUs, " +
        (o.affinity ? "each to the CPU it last ran on when that one is idle, else the "
                      "lowest-numbered"
                    : "the lowest-numbered first") +
        ", and a preemptive policy gives the CPU of the worst running job (the highest-numbered "
        "of equals) to a strictly better one; a context switch is counted on each CPU; "
        "utilisation = busy time / (last finish x CPUs)");
  rules.push_back("the CPU is idle while nothing has arrived");
  // The cost is added only when it is above 0, and the remark on lottery and stride only when one
  // of them is compared as well.
  rules.push_back(
      "a context switch is a dispatch of a job directly after another job ran (a dispatch after "
      "idle time is none)" +
      (o.switch_cost > 0 ? " and costs " + plural(o.switch_cost, "unit") +
                               ", drawn as switch, after which the job to run is chosen" +
                               (shares ? " (in lottery and stride the switch is to the job "
                                         "already chosen)"
                                       : "")
                         : std::string()));
  // With I/O, turnaround - burst would count I/O time as waiting. A job arriving at 0 and
  // finishing at 10, with 5 units of CPU and 4 from I/O request to end, waited 10 - 5 - 4 = 1 and
  // not 5.
  rules.push_back(has_io(c) ? "response = start - arrival, turnaround = finish - arrival, waiting "
                              "= the time in the ready queue only (turnaround - CPU bursts - the "
                              "time from each I/O request to its end)"
                            : "response = start - arrival, turnaround = finish - arrival, waiting "
                              "= turnaround - burst");
  return "Rules: " + joined(rules, "; ") + ".";
}

// With I/O the table has the I/O bursts' total after the CPU bursts'.
Table job_table(const SchedComparison& c, const Schedule& s) {
  // Tested once and used for both the header and the rows, so the extra column is present in both
  // or in neither.
  const bool io = has_io(c);
  Table table{"", {"process", "arrival", "burst"}, {}};
  if (io) table.header.push_back("I/O");
  for (const char* name : {"priority", "start", "finish", "response", "turnaround", "waiting"})
    table.header.push_back(name);
  // The job and its figures share an index, so the schedule must keep the jobs in the order of
  // c.jobs.
  for (size_t j = 0; j < c.jobs.size(); ++j) {
    const Job& job = c.jobs[j];
    const JobFigures& f = s.jobs[j];
    std::vector<std::string> row{job.name, std::to_string(job.arrival), std::to_string(job.burst)};
    if (io) row.push_back(std::to_string(io_total(job)));
    // The order here must match the header names added above. The braced list also needs all its
    // values to be of one type, so a figure of another type would have to be converted first.
    for (long long n : {job.priority, f.start, f.finish, f.response, f.turnaround, f.waiting})
      row.push_back(std::to_string(n));
    table.rows.push_back(cells_of(row));
  }
  return table;
}

// The I/O bursts: the one device's row, or a row for each process's own.
std::string io_chart(const SchedComparison& c, const Schedule& s, const ChartStyle& style) {
  // With a single device its bursts cannot overlap, so one row holds them all. Separate devices
  // can be busy at the same time and need a row each.
  if (!c.options.io_parallel) return "I/O device\n" + gantt_chart(s.io, style);
  std::string out;
  for (const Job& job : c.jobs) {
    Timeline own;
    // Segments are matched to a process by name, so the rows are separate only while the names are
    // distinct.
    for (const Segment& seg : s.io)
      if (seg.process == job.name) own.push_back(seg);
    // A process without I/O gets neither a heading nor an empty chart.
    if (!own.empty()) out += "I/O of " + job.name + "\n" + gantt_chart(own, style);
  }
  return out;
}

// With one I/O device, its utilisation too.
std::string figures_line(const Schedule& s, bool io_parallel) {
  // This text follows the CPU's percent sign, so the line reads like "utilisation 80.0% of the
  // CPU, 40.0% of the I/O device". Without I/O, or with a device for each process, it is empty and
  // the bare percentage stands.
  const std::string device =
      s.io.empty() || io_parallel
          ? ""
          : " of the CPU, " + fixed(100 * s.io_utilisation(), 1) + "% of the I/O device";
  return "average waiting " + fixed(s.average_waiting(), 2) + ", turnaround " +
         fixed(s.average_turnaround(), 2) + ", response " + fixed(s.average_response(), 2) +
         "; utilisation " + fixed(100 * s.utilisation(), 1) + "%" + device + ", throughput " +
         fixed(s.throughput(), 4) + " jobs a unit, " +
         plural(s.context_switches, "context switch", "context switches");
}

// Throughput keeps four decimals because jobs a unit is often a small fraction: 0.0125 would show
// as 0.01 with two.
std::string summary(const SchedComparison& c) {
  Table table{
      "",
      {"policy", "waiting", "turnaround", "response", "utilisation", "throughput", "switches"},
      {}};
  for (const Schedule& s : c.schedules)
    table.rows.push_back(
        cells_of({std::string(policy_name(s.policy)), fixed(s.average_waiting(), 2),
                  fixed(s.average_turnaround(), 2), fixed(s.average_response(), 2),
                  fixed(100 * s.utilisation(), 1) + "%", fixed(s.throughput(), 4),
                  std::to_string(s.context_switches)}));
  return text_table(table);
}

}  // namespace

SchedComparison compare_sched(std::vector<Job> jobs, const std::vector<SchedPolicy>& policies,
                              const SchedOptions& options) {
  // The options are kept beside the jobs because the rules and the I/O charts are worded and drawn
  // from them later.
  SchedComparison c{std::move(jobs), options, {}};
  // Uses c.jobs, since the parameter was moved from on the line before. The schedules keep the
  // order of the policies, and so do all the outputs.
  for (SchedPolicy policy : policies) c.schedules.push_back(schedule(policy, c.jobs, options));
  return c;
}

std::string sched_text(const SchedComparison& c, const ChartStyle& style) {
  std::vector<std::string> names;
  for (const Schedule& s : c.schedules) names.emplace_back(policy_name(s.policy));
  std::string out =
      plural(long(c.jobs.size()), "process", "processes") + " under " + joined(names, ", ") + "\n";
  out += paragraph(rules(c), style.width);
  for (const Schedule& s : c.schedules) {
    out += '\n';
    out += std::string(policy_name(s.policy)) + "\n";
    // Schedules with a timeline for each CPU are charted CPU by CPU, with the limit applied to
    // each one alone. Otherwise CPU and I/O segments count together, since both are drawn. The
    // loop has no braces, so an if added inside it could capture the else that follows.
    if (!s.cpus.empty())
      for (size_t cpu = 0; cpu < s.cpus.size(); ++cpu)
        out += "CPU " + std::to_string(cpu) + "\n" +
               (s.cpus[cpu].size() <= most_charted
                    ? gantt_chart(s.cpus[cpu], style)
                    : "(no chart: more than " + std::to_string(most_charted) + " segments)\n");
    else if (s.timeline.size() + s.io.size() <= most_charted)
      out += (s.io.empty() ? "" : "CPU\n") + gantt_chart(s.timeline, style) +
             (s.io.empty() ? "" : io_chart(c, s, style));
    else
      out += "(no chart: " + std::to_string(s.timeline.size()) + " segments, more than " +
             std::to_string(most_charted) + ")\n";
    // Each choice is wrapped by itself and so starts on a new line.
    for (const std::string& choice : s.choices) out += paragraph(choice, style.width);
    out += text_table(job_table(c, s));
    out += paragraph(figures_line(s, c.options.io_parallel), style.width);
  }
  return out + "\n" + summary(c);
}

nlohmann::ordered_json sched_json(const SchedComparison& c) {
  nlohmann::ordered_json policies = nlohmann::ordered_json::array();
  for (const Schedule& s : c.schedules) {
    nlohmann::ordered_json segments = nlohmann::ordered_json::array();
    for (const Segment& seg : s.timeline) {
      nlohmann::ordered_json segment{
          {"process", optional_json(seg.process)}, {"start", seg.start}, {"end", seg.end}};
      // The key is written only for a context switch, so a reader must take its absence as false.
      if (seg.switching) segment["switch"] = true;
      segments.push_back(std::move(segment));
    }
    for (size_t cpu = 0; cpu < s.cpus.size(); ++cpu)
      for (const Segment& seg : s.cpus[cpu])
        segments.push_back({{"process", optional_json(seg.process)},
                            {"start", seg.start},
                            {"end", seg.end},
                            {"cpu", cpu}});
    for (size_t cpu = 0; cpu < s.cpus.size(); ++cpu)
      for (const Segment& seg : s.cpus[cpu])
        segments.push_back({{"process", optional_json(seg.process)},
                            {"start", seg.start},
                            {"end", seg.end},
                            {"cpu", cpu}});
    // The process is dereferenced without a test, so every I/O segment must name one. The io mark
    // tells these segments from CPU time, which they may overlap.
    for (const Segment& seg : s.io)
      segments.push_back(
          {{"process", *seg.process}, {"start", seg.start}, {"end", seg.end}, {"io", true}});
    nlohmann::ordered_json processes = nlohmann::ordered_json::array();
    for (size_t j = 0; j < c.jobs.size(); ++j) {
      const JobFigures& f = s.jobs[j];
      processes.push_back({{"name", c.jobs[j].name},
                           {"arrival", c.jobs[j].arrival},
                           {"burst", c.jobs[j].burst},
                           {"start", f.start},
                           {"finish", f.finish},
                           {"response", f.response},
                           {"turnaround", f.turnaround},
                           {"waiting", f.waiting}});
    }
    // The figures are unrounded, and utilisation is a fraction: 0.8 here is 80.0% in the text.
    policies.push_back({{"policy", policy_name(s.policy)},
                        {"segments", std::move(segments)},
                        {"processes", std::move(processes)},
                        {"average",
                         {{"waiting", s.average_waiting()},
                          {"turnaround", s.average_turnaround()},
                          {"response", s.average_response()}}},
                        {"utilisation", s.utilisation()},
                        {"throughput", s.throughput()},
                        {"context_switches", s.context_switches}});
  }
  return {{"policies", std::move(policies)}};
}

// One row a policy and process; the policy's averages and context switches
// repeated on each of its rows, for a spreadsheet to pick up from any.
std::string sched_csv(const SchedComparison& c) {
  // The names must stay in the order of the fields written below, as nothing ties a column to its
  // value but position.
  std::string out = csv_line({"policy", "process", "arrival", "burst", "priority", "start",
                              "finish", "response", "turnaround", "waiting", "average_response",
                              "average_turnaround", "average_waiting", "context_switches"});
  for (const Schedule& s : c.schedules)
    for (size_t j = 0; j < c.jobs.size(); ++j) {
      const Job& job = c.jobs[j];
      const JobFigures& f = s.jobs[j];
      // The averages are rounded to two decimals here, unlike in the JSON, and name fields are
      // quoted by csv_line where needed.
      out +=
          csv_line({std::string(policy_name(s.policy)), job.name, std::to_string(job.arrival),
                    std::to_string(job.burst), std::to_string(job.priority),
                    std::to_string(f.start), std::to_string(f.finish), std::to_string(f.response),
                    std::to_string(f.turnaround), std::to_string(f.waiting),
                    fixed(s.average_response(), 2), fixed(s.average_turnaround(), 2),
                    fixed(s.average_waiting(), 2), std::to_string(s.context_switches)});
    }
  return out;
}

std::string sched_svg(const SchedComparison& c) {
  std::vector<std::string> pictures;
  for (const Schedule& s : c.schedules) {
    const std::string title =
        std::string(policy_name(s.policy)) + ": average waiting " + fixed(s.average_waiting(), 2);
    // The overall timeline is drawn only when there are no separate CPU timelines. In that case
    // the loop below has nothing to do, so a schedule is never drawn both ways.
    if (s.cpus.empty() && s.timeline.size() <= most_charted)
      pictures.push_back(gantt_svg(s.timeline, title));
    // Each CPU is held to the limit separately, so one long timeline does not remove the pictures
    // of the others. The CPU number in the title keeps them apart.
    for (size_t cpu = 0; cpu < s.cpus.size(); ++cpu)
      if (s.cpus[cpu].size() <= most_charted)
        pictures.push_back(gantt_svg(s.cpus[cpu], title + ", CPU " + std::to_string(cpu)));
  }
  return stacked_svg(pictures, "The workload under each scheduling policy");
}

}  // namespace study

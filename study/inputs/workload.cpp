// workload.cpp: the workload parser. Names are unique and printable; times
// are whole units; the priority is 0 when not given.
#include "study/inputs/workload.h"

#include <string>
#include <unordered_map>

#include "study/inputs/input_error.h"
#include "study/inputs/numbers.h"

namespace study {
namespace {

// Parses a workload line by line into jobs or periodic tasks. parse_tasks and parse_workload run
// the same loop: split a line, skip it if it has no fields, check the field count and the limit on
// entries, register the name with Names, then convert the numbers. read_bursts takes the part of a
// process line that varies in length. Each call has its own Names, so a name must be unique within
// one input only. An error is thrown where it is met, so a caller gets the full list or none.
void check_name(std::string_view name, long long line) {
  // Taking the bytes as unsigned keeps those above 0x7f, as in UTF-8 letters, from turning
  // negative and passing for control characters.
  for (unsigned char c : name)
    if (c < ' ' || c == 0x7f)
      throw input_error({line, 1, "name"}, quoted(name) + " holds a control character");
  if (name.size() > 32) throw input_error({line, 1, "name"}, quoted(name) + " is over 32 bytes");
}

// The names met so far, each with its line: a name is unique.
class Names {
 public:
  void add(std::string_view name, long long line) {
    check_name(name, line);
    // emplace leaves an existing entry alone, so for a repeated name seen still holds the line of
    // its first use, which the message quotes.
    const auto [seen, fresh] = line_of_name_.emplace(std::string(name), line);
    if (!fresh)
      throw input_error({line, 1, "name"},
                        quoted(name) + " is already on line " + std::to_string(seen->second));
  }

 private:
  std::unordered_map<std::string, long long> line_of_name_;
};

}  // namespace

std::vector<PeriodicTask> parse_tasks(LineReader& lines) {
  std::vector<PeriodicTask> tasks;
  Names names;
  std::string_view line;
  while (lines.next(line)) {
    const std::vector<std::string_view> fields = fields_of(line);
    if (fields.empty()) continue;
    const long long at = lines.line_number();
    if (fields.size() < 3 || fields.size() > 4)
      throw input_error({at}, "expected name period burst [deadline], got " +
                                  std::to_string(fields.size()) + " fields");
    // Tested before the task is added: exactly most_tasks are accepted, and the next line with
    // fields throws.
    if (tasks.size() == most_tasks)
      throw input_error({at}, "more than " + std::to_string(most_tasks) + " tasks");
    names.add(fields[0], at);
    PeriodicTask task;
    // The field is only a view of the line, so the task keeps its own copy.
    task.name = std::string(fields[0]);
    task.period = whole_number(fields[1], 1, longest_time, {at, 2, "period"});
    task.burst = whole_number(fields[2], 1, longest_time, {at, 3, "burst"});
    // The period must be read before this, as it is the deadline's upper bound and its default: "A
    // 10 3" gets the deadline 10.
    task.deadline = fields.size() == 4
                        ? whole_number(fields[3], 1, task.period, {at, 4, "deadline"})
                        : task.period;
    tasks.push_back(std::move(task));
  }
  if (tasks.empty()) throw InputError("no tasks (one a line: name period burst [deadline])");
  return tasks;
}

namespace {

InputError wrong_count(const std::vector<std::string_view>& fields, long long at) {
  return input_error({at}, "expected name arrival burst [priority], got " +
                               std::to_string(fields.size()) + " fields");
}

// "burst [io I/O-burst burst]... [priority]" from field 3 on: the CPU and
// I/O bursts in turn, and the priority if given.
void read_bursts(const std::vector<std::string_view>& fields, long long at, Job& job) {
  // The caller has already checked that there are at least three fields, so fields[2] exists.
  job.burst = whole_number(fields[2], 1, longest_time, {at, 3, "burst"});
  std::vector<long long> bursts{job.burst};
  long long io = 0;
  size_t i = 3;
  // Each round takes three fields: "io", an I/O burst and a CPU burst. For "A 0 5 io 2 3 7" the
  // list becomes 5, 2, 3, job.burst is 8, io is 2, and i stops at 6, where the 7 is left as the
  // priority.
  for (; i < fields.size() && fields[i] == "io"; i += 3) {
    const int field = int(i) + 1;
    if (i + 2 >= fields.size())
      throw input_error({at, field, "io"}, "io is followed by an I/O burst and then a CPU burst");
    bursts.push_back(whole_number(fields[i + 1], 1, longest_time, {at, field + 1, "I/O burst"}));
    bursts.push_back(whole_number(fields[i + 2], 1, longest_time, {at, field + 2, "burst"}));
    job.burst += bursts.back();
    io += bursts[bursts.size() - 2];
    // CPU and I/O time are summed apart, so each may reach longest_time by itself. Testing in
    // every round stops at the pair that goes over.
    if (job.burst > longest_time || io > longest_time)
      throw input_error({at, field + 2, "burst"},
                        "the bursts add up to more than " + std::to_string(longest_time));
  }
  // One field may remain, the priority. Two or more mean a malformed line: "A 0 5 2 3" ends up
  // here with i at 3.
  if (i + 1 < fields.size()) throw wrong_count(fields, at);
  if (i < fields.size())
    job.priority =
        whole_number(fields[i], -largest_priority, largest_priority, {at, int(i) + 1, "priority"});
  // A job without I/O leaves job.bursts as it was and is described by job.burst alone.
  if (bursts.size() > 1) job.bursts = std::move(bursts);
}

}  // namespace

std::vector<Job> parse_workload(LineReader& lines) {
  std::vector<Job> jobs;
  Names names;
  std::string_view line;
  while (lines.next(line)) {
    const std::vector<std::string_view> fields = fields_of(line);
    if (fields.empty()) continue;
    const long long at = lines.line_number();
    // Only the lower bound is checked here, since the io groups leave no fixed upper one;
    // read_bursts refuses surplus fields.
    if (fields.size() < 3) throw wrong_count(fields, at);
    if (jobs.size() == most_jobs)
      throw input_error({at}, "more than " + std::to_string(most_jobs) + " processes");
    names.add(fields[0], at);
    Job job;
    job.name = std::string(fields[0]);
    job.arrival = whole_number(fields[1], 0, longest_time, {at, 2, "arrival"});
    read_bursts(fields, at, job);
    jobs.push_back(std::move(job));
  }
  if (jobs.empty()) throw InputError("no processes (one a line: name arrival burst [priority])");
  return jobs;
}

}  // namespace study

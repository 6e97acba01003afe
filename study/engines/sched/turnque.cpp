// turnque.cpp: the engine of turnque, the program's loop step by step.
#include "study/engines/sched/turnque.h"

#include <algorithm>
#include <string>

#include "study/number_text.h"

namespace study {

namespace {

// Simulates round robin over one array of jobs sorted by arrival, recording slices, events and
// figures for each job. The run loop admits arrived jobs, lets choose place the turn position,
// lets take_turn spend the quantum there, then steps the position on and repeats while a job has
// time left. The clock, the turn position and the ready list are shared state, so admit must come
// before choose, which wraps by the list's current length. run_turnque then adds notes on how the
// schedule differs from the textbook one.
struct Entry {
  TypedJob job;
  long long rem = 0;
  long long ft = 0;
};

// An object serves one run: the clock, the remaining times and the output build up in its fields
// and are not reset. The quantum must be above 0, or take_turn would leave rem unchanged and run
// would not end.
class Turns {
 public:
  Turns(const std::vector<TypedJob>& jobs, int quantum) : quantum_(quantum) {
    for (const TypedJob& job : jobs) q_.push_back({job, job.burst, 0});
    for (std::size_t i = 0; i < q_.size(); i++)
      for (std::size_t j = i + 1; j < q_.size(); j++)
        if (q_[i].job.arrival > q_[j].job.arrival) std::swap(q_[i], q_[j]);
    count_ = static_cast<int>(q_.size());
    // Starting past the last job sends the first turn through the wrap when several jobs are
    // admitted at 0. With 3 such jobs, i_ goes from 3 to 4 and then to (4 - 1) mod 2 = 1, so
    // position 1 runs first.
    i_ = count_;
    rr_ = {0};
  }

  SchedulerRun run();

 private:
  void admit();
  std::string choose();
  std::string next_turn();
  void take_turn(const std::string& why);
  std::vector<std::string> ready() const;
  bool has_time_left(int k) const { return k >= 0 && k < count_ && q_[k].rem > 0; }
  std::string name(int k) const { return k < count_ ? q_[k].job.name : "position " + n(k); }

  std::vector<Entry> q_;
  int quantum_;
  int count_ = 0;
  std::vector<int> rr_;  // the ready list: job positions in the order admitted
  int q() const { return static_cast<int>(rr_.size()) - 1; }
  int i_ = 0;
  long long tt_ = 0;
  int idle_turns_ = 0;
  SchedulerRun out_;
  std::vector<std::string> admitted_now_;
  std::string passed_over_;  // the first time a wrap skipped a job with time left
};

// Because q_ is sorted by arrival, jobs are admitted in index order and rr_ stays 0, 1, ..., q().
// choose, next_turn and take_turn rely on this when they use a list position as an index into q_.
void Turns::admit() {
  admitted_now_.clear();
  for (int j = 0; j < count_; j++) {
    if (q_[j].job.arrival > tt_) continue;
    if (std::find(rr_.begin(), rr_.end(), j) != rr_.end()) continue;
    rr_.push_back(j);
    admitted_now_.push_back(q_[j].job.name);
  }
}

// The fallback of stuck turn rules; may idle the processor until an arrival.
std::string Turns::next_turn() {
  int from = i_;
  for (int j = from; j <= q(); j++)
    if (has_time_left(j)) return i_ = j, "the first admitted job with time left from there";
  for (int j = 0; j < from && j <= q(); j++)
    if (has_time_left(j)) return i_ = j, "the first admitted job with time left, from position 0";
  // Every job that has arrived is already admitted, so the next position holds the earliest future
  // arrival and the clock jumps to it. From 6 with the next arrival at 9, an idle slice from 6 to
  // 9 is recorded.
  if (q() + 1 < count_) {
    rr_.push_back(q() + 1);
    i_ = q();
    long long idle_from = tt_;
    tt_ = q_[i_].job.arrival;
    if (tt_ > idle_from) {
      out_.timeline.push_back({std::nullopt, idle_from, tt_});
      out_.events.push_back({idle_from,
                             "the processor idles until " + name(i_) + " arrives at " + n(tt_) +
                                 ": no admitted job has time left",
                             ready()});
    }
    return "no admitted job has time left: the processor idles until " + name(i_) + " arrives at " +
           n(tt_) + ", and it gets the turn";
  }
  return "no job has time left";
}

std::string Turns::choose() {
  if (idle_turns_ >= count_ + 2)
    return n(idle_turns_) + " turns in a row ran no job: " + next_turn();
  std::string why;
  if (q() == 0) {
    i_ = 0;
    why = "only the first job is in the ready list";
  } else {
    why = "the turn moves on to position " + n(i_);
  }
  // Testing i_ against count_ first keeps q_[i_] in bounds. Only one step is taken past a finished
  // job, so the new position may hold another finished one, and take_turn then runs nothing.
  if (i_ >= count_ || q_[i_].rem == 0) {
    why += i_ < count_ ? ", whose job " + name(i_) + " is done, so on to " + n(i_ + 1)
                       : ", past the last job, so on to " + n(i_ + 1);
    i_++;
  }
  // This must come before the wrap below, whose divisor q() is 0 while job 0 is alone in the list.
  if (i_ > q() && q() == 0) return why + "; the wrap would divide by 0: " + next_turn();
  if (i_ > q()) {
    int from = i_;
    i_ = (i_ - 1) % q();
    why += "; past the end of the ready list (position " + n(q()) + "): it wraps to (" + n(from) +
           " - 1) mod " + n(q()) + " = " + n(i_);
    if (i_ > 0 && has_time_left(0) && passed_over_.empty())
      passed_over_ = "At " + n(tt_) + " the wrap passed over " + name(0) +
                     " at position 0, which still needed " + n(q_[0].rem) +
                     ": textbook round robin gives every waiting job its turn in order.";
  }
  return why;
}

void Turns::take_turn(const std::string& why) {
  if (!has_time_left(i_)) {
    idle_turns_++;
    out_.events.push_back(
        {tt_, why + "; no job with time left there: the turn runs nothing", ready()});
    return;
  }
  Entry& e = q_[i_];
  // With 5 left and a quantum of 3, a job's turns run 3 and then 2.
  long long start = tt_, runs = std::min<long long>(e.rem, quantum_);
  tt_ += runs;
  e.rem -= runs;
  e.ft = tt_;
  idle_turns_ = 0;
  out_.timeline.push_back({e.job.name, start, tt_});
  std::string ran = e.rem == 0 ? ", all it has left: it is done" : ", a quantum";
  // The event carries the start time, but ready() is called after rem was reduced, so it lists
  // what is left when the turn ends.
  out_.events.push_back({start, e.job.name + " runs " + n(runs) + ran + " (" + why + ")", ready()});
}

std::vector<std::string> Turns::ready() const {
  std::vector<std::string> list;
  for (int k : rr_)
    if (has_time_left(k)) list.push_back(name(k) + " " + n(q_[k].rem));
  return list;
}

SchedulerRun Turns::run() {
  if (count_ > 0)
    out_.events.push_back(
        {0, name(0) + ", the earliest arrival, stands in the ready list from the start", ready()});
  bool left = true;
  while (left) {
    admit();
    if (!admitted_now_.empty()) {
      std::string names;
      for (const std::string& a : admitted_now_) names += (names.empty() ? "" : ", ") + a;
      out_.events.push_back({tt_, "admitted to the end of the ready list: " + names, ready()});
    }
    take_turn(choose());
    i_++;
    left = false;
    for (int j = 0; j < count_; j++) left = left || q_[j].rem > 0;
  }
  for (const Entry& e : q_) {
    // An arrival at 2, a need of 3 and an end at 9 give turnaround 7 and waiting 4. Both can be
    // negative for the first job, which may run before it arrives.
    long long tat = e.ft - e.job.arrival, wt = e.ft - e.job.burst - e.job.arrival;
    out_.processes.push_back({e.job.name, e.job.arrival, e.job.burst, e.ft, tat, wt});
    out_.figures.push_back(e.job.name + " waits " + n(wt) + " = finishes at " + n(e.ft) +
                           " - arrives at " + n(e.job.arrival) + " - needs " + n(e.job.burst) +
                           "; turnaround " + n(tat) + " = " + n(e.ft) + " - " + n(e.job.arrival));
  }
  if (!passed_over_.empty()) out_.notes.push_back(passed_over_);
  return out_;
}

void note_differences(SchedulerRun& run, const std::vector<TypedJob>& sorted_first) {
  // If the timeline opens with an idle slice, the earliest job needed no time and did not run, so
  // this note would not hold.
  if (!sorted_first.empty() && !run.timeline.empty() && run.timeline.front().process &&
      sorted_first.front().arrival > 0)
    run.notes.push_back("The earliest job, " + sorted_first.front().name + ", runs from time " +
                        n(run.timeline.front().start) + " though it arrives at " +
                        n(sorted_first.front().arrival) +
                        ": it stands in the ready list from the start. A textbook schedule "
                        "leaves the processor idle until it arrives.");
  for (const ProcessFigures& p : run.processes)
    if (p.finish == 0 && p.burst == 0) {
      run.notes.push_back(p.name +
                          " needs no time and never runs: its end time stays 0, so its "
                          "turnaround is 0 - its arrival.");
      break;
    }
  run.notes.push_back(
      "Textbook round robin puts a job whose quantum ends at the back of the queue, behind the "
      "jobs that arrived during its turn. turnque keeps one list in the order of admission and "
      "moves its turn position along it, wrapping as described, so the order can differ.");
}

}  // namespace

SchedulerRun run_turnque(const std::vector<TypedJob>& jobs, int quantum) {
  Turns turns(jobs, quantum);
  SchedulerRun run = turns.run();
  // run.processes keeps the sorted order of q_, so the front of this list is the earliest job,
  // which the order typed would not guarantee.
  std::vector<TypedJob> sorted;
  for (const ProcessFigures& p : run.processes)
    sorted.push_back({p.name, static_cast<int>(p.arrival), static_cast<int>(p.burst)});
  note_differences(run, sorted);
  return run;
}

}  // namespace study

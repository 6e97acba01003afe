// deadlock_compare.cpp: the banker's report and its four forms.
#include "study/compare/deadlock_compare.h"

#include "study/compare/report_text.h"
#include "study/render/svg_charts.h"
#include "study/render/table.h"

namespace study {
namespace {

// Runs the banker's algorithm on a state and presents its report as text, JSON, CSV and SVG.
// compare_deadlock does the computing through run_banker, and the four forms only read the result.
// The report refers to processes by index, and names are looked up in the state kept beside it, so
// the two must stay paired and the processes in the same order. Detection is optional: text, CSV
// and SVG leave it out when absent, while JSON gives an empty list.
const char rules[] =
    "Rules: a process can finish when its need (max - allocation) fits what is free; the "
    "safety check takes, each time, the lowest-numbered process that can finish and frees "
    "what it holds; the state is safe when every process finishes. A request is refused when "
    "it is more than its need, more than available, or when the state it leaves is unsafe; "
    "requests are decided in order, each on the state the granted ones before it left. "
    "Detection does the same with what each process waits for in place of its need, on the "
    "state as given; a process holding nothing is not deadlocked.";

// Puts one amount per resource in a single cell, in resource order: 3, 3 and 2 become "3 3 2".
std::string amounts_text(const Amounts& amounts) {
  std::vector<std::string> texts;
  for (long long a : amounts) texts.push_back(std::to_string(a));
  return joined(texts, " ");
}

// Keeps the order of the indices, which for a finishing order carries meaning. Each index must be
// valid for state.processes, as it is not checked.
std::vector<std::string> names_of(const std::vector<int>& indices, const BankerState& state) {
  std::vector<std::string> names;
  for (int p : indices) names.push_back(state.processes[size_t(p)].name);
  return names;
}

// The caption is left empty for the terminal, and deadlock_svg sets one. A process without a
// waiting row shows "-", which keeps it distinct from one waiting for zero of everything.
Table state_table(const BankerState& state) {
  Table table{"", {"process", "allocation", "max", "need", "waiting"}, {}};
  for (const BankerProcess& p : state.processes)
    table.rows.push_back(
        cells_of({p.name, amounts_text(p.allocation), amounts_text(p.max), amounts_text(need_of(p)),
                  p.waiting ? amounts_text(*p.waiting) : "-"}));
  return table;
}

// Each step of a finishing order: who finishes, on what was free.
Table order_table(const FinishOrder& order, const BankerState& state, const std::string& caption,
                  const std::string& demand) {
  // demand is both the column's heading and the choice of amounts below: "need" selects need_of,
  // and any other word selects what the process waits for.
  Table table{caption, {"process", demand, "free before", "free after"}, {}};
  for (size_t s = 0; s < order.sequence.size(); ++s) {
    const BankerProcess& p = state.processes[size_t(order.sequence[s])];
    const Amounts asked = demand == "need" ? need_of(p) : p.waiting.value_or(Amounts{});
    // free_before holds one entry more than the sequence, since step s also reads entry s + 1:
    // three finishing processes need four entries. What is free after one row is thus what is free
    // before the next.
    table.rows.push_back(
        cells_of({p.name, asked.empty() ? "-" : amounts_text(asked),
                  amounts_text(order.free_before[s]), amounts_text(order.free_before[s + 1])}));
  }
  return table;
}

std::string outcome_text(const FinishOrder& order, const BankerState& state) {
  // Safety is judged by whether anyone is left over, not by the sequence, which may hold some
  // processes even in an unsafe state.
  if (order.left.empty()) return "safe: " + joined(names_of(order.sequence, state), ", ");
  return "unsafe: " + joined(names_of(order.left, state), ", ") + " cannot finish";
}

std::string request_line(const RequestOutcome& r, const BankerState& state) {
  const BankerProcess& p = state.processes[size_t(r.request.process)];
  std::string line = p.name + " asks " + amounts_text(r.request.amount) + ": " +
                     (r.verdict == Verdict::granted ? "granted, " : "refused, ") +
                     std::string(verdict_reason(r.verdict));
  // The safety outcome is added only when the report carries a check for this request; otherwise
  // the line ends with the reason.
  if (r.check) line += " (" + outcome_text(*r.check, state) + ")";
  return line;
}

// Returns an empty list both when detection was not run and when it found no deadlock. Callers
// that must tell these apart look at c.report.detection first.
std::vector<int> deadlocked(const DeadlockComparison& c) {
  return c.report.detection ? c.report.detection->left : std::vector<int>{};
}

}  // namespace

DeadlockComparison compare_deadlock(BankerState state) {
  // The report is made in its own statement, before the state is moved from; within the braces
  // below, run_banker would see an emptied state.
  BankerReport report = run_banker(state);
  return {std::move(state), std::move(report)};
}

std::string deadlock_text(const DeadlockComparison& c, const ChartStyle& style) {
  const BankerState& s = c.state;
  std::string out = std::to_string(s.processes.size()) + " processes, " +
                    std::to_string(s.available.size()) + " resources; available " +
                    amounts_text(s.available) + "\n";
  out += paragraph(rules, style.width) + "\n" + text_table(state_table(s));
  out += "\n" + text_table(order_table(c.report.safety, s, "Safety check", "need"));
  out += outcome_text(c.report.safety, s) + "\n";
  // The requests and detection sections appear only when there is something to report, so a plain
  // state ends after the safety check.
  if (!c.report.requests.empty()) {
    out += "\nRequests, in order\n";
    for (const RequestOutcome& r : c.report.requests)
      out += paragraph(request_line(r, s), style.width);
  }
  if (c.report.detection) {
    out += "\n" + text_table(order_table(*c.report.detection, s, "Detection", "waiting"));
    out += c.report.detection->left.empty()
               ? "no deadlock\n"
               : "deadlocked: " + joined(names_of(c.report.detection->left, s), ", ") + "\n";
  }
  return out;
}

nlohmann::ordered_json deadlock_json(const DeadlockComparison& c) {
  // Created explicitly as an array so that a state without requests gives [] and not null.
  nlohmann::ordered_json requests = nlohmann::ordered_json::array();
  for (const RequestOutcome& r : c.report.requests)
    requests.push_back({{"process", c.state.processes[size_t(r.request.process)].name},
                        {"granted", r.verdict == Verdict::granted},
                        {"reason", verdict_reason(r.verdict)}});
  // When safe is false, sequence still lists the processes that could finish before the check got
  // stuck.
  return {{"safe", c.report.safety.left.empty()},
          {"sequence", names_of(c.report.safety.sequence, c.state)},
          {"requests", std::move(requests)},
          {"deadlocked", names_of(deadlocked(c), c.state)}};
}

// Writes one row per finding, and the first column tells which check it came from. A process can
// therefore appear several times, for example under safety, request and detection.
std::string deadlock_csv(const DeadlockComparison& c) {
  std::string out = csv_line({"check", "process", "outcome"});
  for (int p : c.report.safety.sequence)
    out += csv_line({"safety", c.state.processes[size_t(p)].name, "finishes"});
  for (int p : c.report.safety.left)
    out += csv_line({"safety", c.state.processes[size_t(p)].name, "cannot finish"});
  for (const RequestOutcome& r : c.report.requests)
    out += csv_line({"request", c.state.processes[size_t(r.request.process)].name,
                     std::string(r.verdict == Verdict::granted ? "granted: " : "refused: ") +
                         std::string(verdict_reason(r.verdict))});
  for (int p : deadlocked(c))
    out += csv_line({"detection", c.state.processes[size_t(p)].name, "deadlocked"});
  return out;
}

std::string deadlock_svg(const DeadlockComparison& c) {
  std::vector<Table> tables{state_table(c.state),
                            order_table(c.report.safety, c.state, "Safety check", "need")};
  // These captions are set by position, so they depend on the order in which the two tables are
  // listed above.
  tables[0].caption = "The state";
  tables[1].caption += " — " + outcome_text(c.report.safety, c.state);
  Table requests{"Requests, in order", {"request"}, {}};
  for (const RequestOutcome& r : c.report.requests)
    requests.rows.push_back(cells_of({request_line(r, c.state)}));
  // An empty requests table is left out instead of being drawn with only a heading.
  if (!requests.rows.empty()) tables.push_back(requests);
  if (c.report.detection) {
    tables.push_back(order_table(*c.report.detection, c.state, "Detection", "waiting"));
    // Detection is known to be present here, so an empty list can be captioned as no deadlock.
    // back() is the table just pushed, whatever came before it.
    tables.back().caption +=
        deadlocked(c).empty() ? " — no deadlock"
                              : " — deadlocked: " + joined(names_of(deadlocked(c), c.state), ", ");
  }
  return tables_svg(tables, "The banker's state, its requests and detection");
}

}  // namespace study

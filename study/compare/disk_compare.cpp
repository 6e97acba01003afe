// disk_compare.cpp: the disk comparison and its four forms.
#include "study/compare/disk_compare.h"

#include "study/compare/report_text.h"
#include "study/render/compare_charts.h"
#include "study/render/table.h"

namespace study {
namespace {

// A seek chart of more stops than this is left out.
constexpr size_t most_charted = 200;

// Only the sstf tie sentence follows the options; the rest is fixed. The wording is kept by hand
// beside the code in serve, so a change to a tie or turning rule there has to be repeated here.
std::string rules(const DiskOptions& o) {
  return std::string(
             "Rules: fcfs serves the requests in the order given; sstf the nearest "
             "one, ties to the ") +
         (o.down ? "higher cylinder, as the head moves down (moving up: the lower)"
                 : "lower cylinder, as the head moves up (moving down: the higher)") +
         "; scan sweeps to the last cylinder in its direction and back; cscan sweeps "
         "to the last cylinder, returns to the first and sweeps on (the return counts as "
         "movement); scan and cscan go to the end only when requests remain behind the head; "
         "look and clook turn at the farthest request (the clook jump counts as movement). A "
         "request at the head's cylinder is served first.";
}

// The policies whose path depends on the direction the head starts in.
bool sweeps(DiskPolicy policy) {
  // Written as an exclusion, so a policy added to the enum counts as a sweep until it is named
  // here.
  return policy != DiskPolicy::fcfs && policy != DiskPolicy::sstf;
}

// "movement 331 (moving up; moving down it is 236)" when the head could start
// either way, as it can away from both ends.
std::string movement_text(const DiskComparison& c, const DiskRun& run) {
  const DiskOptions& o = c.options;
  std::string text = "movement " + std::to_string(run.movement);
  // With 200 cylinders a head at 0 or 199 gets the short form, and so does a policy that does not
  // sweep.
  if (!sweeps(run.policy) || o.head == 0 || o.head == o.cylinders - 1) return text;
  // The other direction is a second full run on a copy of the options with only `down` flipped, so
  // the comparison's own options and runs stay as they were.
  DiskOptions other = o;
  other.down = !o.down;
  return text + " (moving " + (o.down ? "down" : "up") + "; moving " + (o.down ? "up" : "down") +
         " it is " + std::to_string(serve(run.policy, c.requests, other).movement) + ")";
}

std::string numbers_text(const std::vector<long long>& numbers, const std::string& separator) {
  std::vector<std::string> texts;
  for (long long n : numbers) texts.push_back(std::to_string(n));
  return joined(texts, separator);
}

}  // namespace

// Runs are stored in the order the policies were given, and the text, JSON, CSV and SVG all keep
// that order.
DiskComparison compare_disk(std::vector<long long> requests,
                            const std::vector<DiskPolicy>& policies, const DiskOptions& options) {
  // The requests are moved into the comparison first, so the loop below has to read c.requests and
  // not the emptied parameter.
  DiskComparison c{std::move(requests), options, {}};
  for (DiskPolicy policy : policies) c.runs.push_back(serve(policy, c.requests, options));
  return c;
}

// The result has three parts: the setting and its rules, one block for each policy with its order
// and seek chart, then a summary table of plain movements without the other direction's figure.
std::string disk_text(const DiskComparison& c, const ChartStyle& style) {
  const DiskOptions& o = c.options;
  std::string out = plural(long(c.requests.size()), "request") + ", the head at " +
                    std::to_string(o.head) + " moving " + (o.down ? "down" : "up") +
                    ", cylinders 0 to " + std::to_string(o.cylinders - 1) + "\n";
  out += paragraph(rules(o), style.width);
  for (const DiskRun& run : c.runs) {
    out += '\n';
    out += std::string(policy_name(run.policy)) + ": " + movement_text(c, run) + "\n";
    out += paragraph("order " + numbers_text(run.order, " "), style.width);
    // The limit counts the stops of the path, not the requests: 200 stops are still drawn, 201
    // give the note instead.
    if (run.path.size() <= most_charted)
      out += seek_chart(run.path, o.cylinders, style);
    else
      out += "(no seek chart: " + std::to_string(run.path.size()) + " stops, more than " +
             std::to_string(most_charted) + ")\n";
  }
  Table summary{"", {"policy", "movement"}, {}};
  for (const DiskRun& run : c.runs)
    summary.rows.push_back(
        cells_of({std::string(policy_name(run.policy)), std::to_string(run.movement)}));
  return out + "\n" + text_table(summary);
}

// The ordered JSON type keeps the keys in the order written here. The head, the cylinders and the
// requests as given are not part of the output.
nlohmann::ordered_json disk_json(const DiskComparison& c) {
  nlohmann::ordered_json policies = nlohmann::ordered_json::array();
  for (const DiskRun& run : c.runs)
    policies.push_back(
        {{"policy", policy_name(run.policy)}, {"order", run.order}, {"movement", run.movement}});
  return {{"policies", std::move(policies)}};
}

std::string disk_csv(const DiskComparison& c) {
  std::string out = csv_line({"policy", "movement", "order"});
  // The order is joined with spaces and not commas, so it stays a single CSV field.
  for (const DiskRun& run : c.runs)
    out += csv_line({std::string(policy_name(run.policy)), std::to_string(run.movement),
                     numbers_text(run.order, " ")});
  return out;
}

std::string disk_svg(const DiskComparison& c) {
  std::vector<std::string> pictures;
  // A run too long to chart is skipped without a note, unlike in the text. When that holds for all
  // of them, stacked_svg gets an empty list.
  for (const DiskRun& run : c.runs)
    if (run.path.size() <= most_charted)
      pictures.push_back(seek_svg(
          run.path, c.options.cylinders,
          std::string(policy_name(run.policy)) + ": movement " + std::to_string(run.movement)));
  return stacked_svg(pictures, "The head's path under each disk-scheduling policy");
}

}  // namespace study

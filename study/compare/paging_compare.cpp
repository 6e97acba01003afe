// paging_compare.cpp: the paging comparison and its four forms.
#include "study/compare/paging_compare.h"

#include <algorithm>
#include <set>

#include "study/compare/report_text.h"
#include "study/inputs/input_error.h"
#include "study/inputs/numbers.h"
#include "study/render/compare_charts.h"
#include "study/render/frame_table.h"
#include "study/render/svg_charts.h"
#include "study/render/table.h"

namespace study {
namespace {

// Indexed by int(policy), so the letters have to stay in the enum's order, and a new policy needs
// a letter here or curve_lines reads past the end.
constexpr char marks[] = {'F', 'L', 'O', 'U', 'C', 'R'};  // by policy

const char rules[] =
    "Rules: empty frames fill in order first; fifo evicts the page loaded earliest; lru the "
    "page used least recently; opt the page used farthest in the future (never again is "
    "farthest); lfu the page used fewest times since it was loaded; ties in opt and lfu go to "
    "the page loaded earliest; clock sets a page's bit on load and on each hit, and on a "
    "fault the hand (from frame 1) clears set bits until it finds a clear one, replaces it "
    "and moves past it; random draws the frame from osdemo's own generator (splitmix64) "
    "seeded with --seed. Belady's anomaly is flagged where faults rise from one frame count "
    "to the next.";

// The larger frame count comes first: 9 faults with 3 frames and 10 with 4 give "fifo: 10 faults
// with 4 frames, 9 with 3".
std::string belady_line(const BeladyCase& c) {
  return std::string(policy_name(c.policy)) + ": " + std::to_string(c.more_faults) +
         " faults with " + std::to_string(c.more_frames) + " frames, " + std::to_string(c.faults) +
         " with " + std::to_string(c.frames);
}

// Builds both tables of the text report, with a row for each policy and a column for each frame
// count; `ratio` changes only the title and the cells. 9 faults in 12 references give 100 * 3 /
// 12, shown as 25.0.
Table figures_table(const PagingComparison& c, bool ratio) {
  Table table{ratio ? "hit ratio (%)" : "faults", {"frames"}, {}};
  for (int f : c.frames) table.header.push_back(std::to_string(f));
  for (size_t p = 0; p < c.policies.size(); ++p) {
    std::vector<std::string> row{std::string(policy_name(c.policies[p]))};
    // With no references the ratio is 0 and not a division by zero. The subtraction is unsigned,
    // so it relies on the faults being no more than the references.
    for (long long faults : c.faults[p])
      row.push_back(ratio ? fixed(c.references ? 100.0 * double(c.references - size_t(faults)) /
                                                     double(c.references)
                                               : 0,
                                  1)
                          : std::to_string(faults));
    table.rows.push_back(cells_of(row));
  }
  return table;
}

// Each line carries its policy's faults in the order of c.frames, so the points match the
// horizontal axis passed beside them.
std::vector<CurveLine> curve_lines(const PagingComparison& c) {
  std::vector<CurveLine> lines;
  for (size_t p = 0; p < c.policies.size(); ++p)
    lines.push_back(
        {std::string(policy_name(c.policies[p])), marks[int(c.policies[p])], c.faults[p]});
  return lines;
}

std::string steps_text(const PagingRun& run, PagingPolicy policy, const ChartStyle& style) {
  std::string out = "\n" + std::string(policy_name(policy)) + ", " +
                    std::to_string(run.frame_count) + " frames: " + std::to_string(run.faults) +
                    " faults\n" + frame_table(run, style);
  // Only steps that put a page out get a line, so a hit or a load into an empty frame is seen in
  // the table alone. References are counted from 1.
  for (size_t s = 0; s < run.steps.size(); ++s)
    if (run.steps[s].victim)
      out += "  reference " + std::to_string(s + 1) + " (page " +
             std::to_string(run.steps[s].reference) + "): page " +
             std::to_string(*run.steps[s].victim) + " out, " + run.steps[s].why + "\n";
  return out;
}

std::string frames_summary(const std::vector<int>& frames) {
  // Holds only for counts that rise without repeats, as parse_frame_counts returns them. 1 to 7
  // has 7 - 1 + 1 = 7 entries and is a range; 1, 2, 4 spans 4 with 3 entries and is listed. One or
  // two counts are listed too.
  const bool range = frames.size() > 2 && frames.back() - frames.front() + 1 == int(frames.size());
  if (range)
    return "frames " + std::to_string(frames.front()) + " to " + std::to_string(frames.back());
  std::vector<std::string> texts;
  for (int f : frames) texts.push_back(std::to_string(f));
  return (frames.size() == 1 ? "frame count " : "frame counts ") + joined(texts, ", ");
}

}  // namespace

// Each item is one count or a range low-high. The set sorts them and drops repeats, so the items
// 5, 1-3 and 2 give 1, 2, 3, 5. The rising order is what frames_summary needs.
std::vector<int> parse_frame_counts(const std::string& text) {
  std::set<int> counts;
  const std::vector<std::string_view> items = fields_of(text);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string_view item = items[i];
    const FieldPlace place{0, int(i + 1), "", "--frames"};
    // The search starts at the second character, so a leading minus is not taken for a range: "-3"
    // goes to the number parser whole.
    const size_t dash = item.find('-', 1);
    // Turns the number parser's InputError into an OptionError, which compared() in main.cpp
    // passes on without blaming the input file.
    auto number = [&](std::string_view digits, long long lowest) {
      try {
        return whole_number(digits, lowest, most_frames, place);
      } catch (const InputError& error) {
        throw OptionError(error.what());
      }
    };
    const long long low = number(item.substr(0, dash), 1);
    // The lower end is passed as the least value allowed for the upper one, so a range such as 5-3
    // is refused.
    const long long high = dash == item.npos ? low : number(item.substr(dash + 1), low);
    // Checked before the loop, so a huge range is refused without first filling the set. The check
    // after the loop catches several items that are too many only together.
    if (high - low + 1 > long(most_frame_counts))
      throw OptionError("--frames: more than " + std::to_string(most_frame_counts) +
                        " frame counts");
    for (long long f = low; f <= high; ++f) counts.insert(int(f));
    if (counts.size() > most_frame_counts)
      throw OptionError("--frames: more than " + std::to_string(most_frame_counts) +
                        " frame counts");
  }
  if (counts.empty()) throw OptionError("--frames: no frame counts");
  return {counts.begin(), counts.end()};
}

// Counts the faults of each policy at each frame count and looks for anomalies in each policy's
// row. faults[p][f] belongs to policies[p] and frames[f], and the output functions index by that.
PagingComparison compare_paging(const References& references,
                                const std::vector<PagingPolicy>& policies,
                                const std::vector<int>& frames, const PagingOptions& options,
                                bool steps) {
  PagingComparison c{
      references.ids.size(), references.pages.size(), frames, policies, options, {}, {}, {}};
  // Only opt looks ahead, so the table of next uses is built once for all frame counts and left
  // empty when opt is not among the policies.
  const bool any_opt =
      std::find(policies.begin(), policies.end(), PagingPolicy::opt) != policies.end();
  const NextUses next = any_opt ? next_uses(references) : NextUses();
  for (PagingPolicy policy : policies) {
    std::vector<long long> faults;
    for (int f : frames) faults.push_back(count_faults(policy, references, f, options, &next));
    // Has to come before the move on the next line, which empties `faults`.
    for (const BeladyCase& b : belady_cases(policy, frames, faults)) c.belady.push_back(b);
    c.faults.push_back(std::move(faults));
    // Without steps c.steps stays empty, and the loops over it in the text and the SVG do nothing.
    // With them, each run is made a second time to record its steps.
    if (!steps) continue;
    std::vector<PagingRun> runs;
    for (int f : frames) runs.push_back(paging_steps(policy, references, f, options));
    c.steps.push_back(std::move(runs));
  }
  return c;
}

// Goes from the setting and rules to the two tables, the curve and the anomalies, and puts the
// step tables last because they are the longest part.
std::string paging_text(const PagingComparison& c, const ChartStyle& style) {
  std::vector<std::string> names;
  for (PagingPolicy p : c.policies) names.emplace_back(policy_name(p));
  std::string out = std::to_string(c.references) + " references to " + std::to_string(c.pages) +
                    " pages; " + frames_summary(c.frames) + "; " + joined(names, ", ") + "\n";
  out += paragraph(rules, style.width) + "\n";
  out += text_table(figures_table(c, false)) + "\n" + text_table(figures_table(c, true)) + "\n";
  out += "faults against frames\n" +
         curve_chart(std::vector<long long>(c.frames.begin(), c.frames.end()), curve_lines(c),
                     "frames", style);
  if (c.belady.empty()) {
    out += "\nBelady's anomaly: none among these frame counts\n";
  } else {
    out += "\nBelady's anomaly (more frames, more faults):\n";
    for (const BeladyCase& b : c.belady) out += belady_line(b) + "\n";
  }
  // The outer loop runs over c.steps and not the policies, since it may be empty. When filled it
  // has one entry for each policy, so p fits both.
  for (size_t p = 0; p < c.steps.size(); ++p)
    for (const PagingRun& run : c.steps[p]) out += steps_text(run, c.policies[p], style);
  return out;
}

// The "belady" key is always present, with an empty array when no anomaly was found. The step
// tables are not included.
nlohmann::ordered_json paging_json(const PagingComparison& c) {
  nlohmann::ordered_json policies = nlohmann::ordered_json::array();
  for (size_t p = 0; p < c.policies.size(); ++p) {
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (size_t f = 0; f < c.frames.size(); ++f)
      results.push_back({{"frames", c.frames[f]}, {"faults", c.faults[p][f]}});
    policies.push_back({{"policy", policy_name(c.policies[p])}, {"results", std::move(results)}});
  }
  nlohmann::ordered_json belady = nlohmann::ordered_json::array();
  for (const BeladyCase& b : c.belady)
    belady.push_back({{"policy", policy_name(b.policy)},
                      {"frames", b.frames},
                      {"faults", b.faults},
                      {"more_frames", b.more_frames},
                      {"more_faults", b.more_faults}});
  return {{"policies", std::move(policies)}, {"belady", std::move(belady)}};
}

// One row for each pair of policy and frame count. The ratio is a share of 1 with four decimals,
// not the text's per cent: 9 faults in 12 references give 0.2500.
std::string paging_csv(const PagingComparison& c) {
  std::string out = csv_line({"policy", "frames", "faults", "hit_ratio"});
  for (size_t p = 0; p < c.policies.size(); ++p)
    for (size_t f = 0; f < c.frames.size(); ++f) {
      const long long faults = c.faults[p][f];
      const double ratio =
          c.references ? double(c.references - size_t(faults)) / double(c.references) : 0;
      out += csv_line({std::string(policy_name(c.policies[p])), std::to_string(c.frames[f]),
                       std::to_string(faults), fixed(ratio, 4)});
    }
  return out;
}

// The curve is always the first picture; the frame tables follow, by policy and then frame count,
// if steps were asked for.
std::string paging_svg(const PagingComparison& c) {
  std::vector<std::string> pictures{
      curve_svg(std::vector<long long>(c.frames.begin(), c.frames.end()), curve_lines(c), "frames",
                "Faults against frames")};
  for (size_t p = 0; p < c.steps.size(); ++p)
    for (const PagingRun& run : c.steps[p])
      pictures.push_back(frame_table_svg(
          run, std::string(policy_name(c.policies[p])) + ", " + std::to_string(run.frame_count) +
                   " frames: " + std::to_string(run.faults) + " faults"));
  return stacked_svg(pictures, "The references under each page-replacement policy");
}

// `tries` counts from 0, so 0 is shown as string 1. The pages printed are the shortened string,
// separated by spaces so that they can be given back to the paging command as arguments.
std::string belady_found_text(const BeladyFound& found, std::uint64_t seed) {
  std::vector<std::string> pages;
  for (long long page : found.references) pages.push_back(std::to_string(page));
  return "A reference string on which fifo faults more with more frames (seed " +
         std::to_string(seed) + ", string " + std::to_string(found.tries + 1) +
         " drawn, then shortened):\n" + joined(pages, " ") + "\n" + belady_line(found.anomaly) +
         "\n";
}

}  // namespace study

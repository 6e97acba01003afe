// alloc_compare.cpp: the allocation comparison and its four forms.
#include "study/compare/alloc_compare.h"

#include <algorithm>

#include "study/compare/report_text.h"
#include "study/inputs/input_error.h"
#include "study/render/compare_charts.h"
#include "study/render/svg_document.h"
#include "study/render/table.h"

namespace study {
namespace {

// Runs one list of requests under several allocation policies and presents the outcome as text,
// JSON, CSV or SVG. alloc_setup turns the options into a checked setup, alloc_policies settles
// which policies suit it, and compare_alloc collects one run per policy in an AllocComparison,
// which the four output functions only read. Steps and map pieces refer to names by index into
// input.names, and a negative owner marks a hole. Maps of single steps are requested only for
// lists of at most most_mapped_steps requests, so the outputs also have to work without them.
constexpr size_t most_drawn_steps = 60;  // maps a policy's SVG picture draws

// For faults in the options; an empty request list is reported by compare_alloc as an InputError
// instead.
void check(bool holds, const std::string& what) {
  if (!holds) throw OptionError(what);
}

// The wording goes unchanged into both the text and the JSON output. The empty string is reached
// only by a value that matches none of the cases.
const char* policy_rule(AllocPolicy policy) {
  switch (policy) {
    case AllocPolicy::first:
      return "first fit takes the lowest-addressed hole large enough";
    case AllocPolicy::best:
      return "best fit takes the smallest hole large enough (ties to the lower address)";
    case AllocPolicy::worst:
      return "worst fit takes the largest hole (ties to the lower address)";
    case AllocPolicy::next:
      return "next fit scans like first fit from the hole of the last placement, wrapping "
             "around";
    case AllocPolicy::buddy:
      return "buddy rounds a request up to a power-of-two block, gives the lowest-addressed "
             "free block of that size, else splits the lowest-addressed free block of the next "
             "larger size that has one, and merges a freed block with its buddy while the "
             "buddy is free";
  }
  return "";
}

std::string form_rule(const AllocSetup& s) {
  switch (s.form) {
    case AllocForm::holes:
      return "Rules: the holes lie end to end in the order given (numbered from 0); a placed "
             "request takes the low end of its hole and the rest stays a hole; a request that "
             "fits nowhere waits and is not tried again.";
    case AllocForm::partitions:
      return "Rules: the partitions lie end to end in the order given (numbered from 0); a "
             "request takes a whole free partition, the rest of it internal fragmentation; a "
             "request that fits nowhere waits and is not tried again.";
    // Leaves the switch for the return below, whose text needs the block size from the setup.
    case AllocForm::memory:
      break;
  }
  return "Rules: a placed request takes the low end of its hole; a freed block merges with "
         "the holes beside it; a request that fits nowhere waits and is not tried again. "
         "Buddy blocks are " +
         size_text(s.min_block) + " times a power of two.";
}

// Ends in exactly one newline, which alloc_svg cuts off again for its title.
std::string heading(const AllocComparison& c) {
  const AllocSetup& s = c.setup;
  std::string out;
  if (s.form == AllocForm::memory) {
    out = "A memory of " + size_text(s.memory);
  } else {
    out = s.form == AllocForm::holes ? "Holes" : "Partitions";
    for (long long area : s.areas) out += " " + size_text(area);
  }
  return out + "; " + std::to_string(c.input.requests.size()) + " requests\n";
}

// A hole's negative owner must be ruled out before the call: the cast would turn -1 into a huge
// index.
std::string name_of(const AllocComparison& c, int name) {
  return c.input.names[size_t(name)];
}

// The order of the tests matters: hole, at, block and taken_from are optional and are read only
// once the step is known to be placed. A step that failed gives its reason from step.why.
std::string step_text(const AllocComparison& c, const AllocStep& step) {
  const AllocRequest& r = step.request;
  const std::string name = name_of(c, r.name);
  if (r.free)
    return step.placed ? "free " + name + ": " + size_text(*step.block) + " at " +
                             size_text(*step.at) + " returned"
                       : "free " + name + ": " + step.why;
  const std::string asked = name + " " + size_text(r.size);
  if (!step.placed) return asked + " waits: " + step.why;
  if (step.hole)
    return asked + " in hole " + std::to_string(*step.hole) + " (" + size_text(*step.taken_from) +
           " free), at " + size_text(*step.at);
  std::string out = asked + " at " + size_text(*step.at);
  // A request of 100 given a block of 128 also names the 128; an exact fit adds nothing.
  if (*step.block != r.size) out += ", a block of " + size_text(*step.block);
  return out;
}

std::string map_text(const AllocComparison& c, const std::vector<Piece>& map) {
  std::string out;
  for (const Piece& piece : map)
    out += piece.owner < 0 ? "[" + size_text(piece.size) + " free]"
                           : "[" + name_of(c, piece.owner) + " " + size_text(piece.size) + "]";
  return out;
}

std::string fragmentation_text(const Fragmentation& f) {
  return "external fragmentation: " + size_text(f.free) + " free in " + std::to_string(f.holes) +
         (f.holes == 1 ? " hole" : " holes") + ", the largest " + size_text(f.largest) +
         "; internal: " + size_text(f.internal);
}

// The requests that waited and would fit, in turn, in one hole of all the
// free memory; none when compaction does not apply.
std::optional<std::vector<int>> compaction(const AllocComparison& c, const AllocRun& run) {
  // No value means that compaction does not apply, while an empty list means that it applies but
  // no waiting request would fit. Callers report the two differently.
  if (c.setup.form == AllocForm::partitions || run.policy == AllocPolicy::buddy)
    return std::nullopt;
  std::vector<int> fits;
  long long room = run.fragmentation.free;
  // Goes through the steps in request order and passes over what does not fit. With 100 free and
  // 60, 50 and 30 waiting, 60 leaves 40, 50 is skipped, and 30 fits and leaves 10.
  for (const AllocStep& step : run.steps)
    if (!step.request.free && !step.placed && step.request.size <= room) {
      room -= step.request.size;
      fits.push_back(step.request.name);
    }
  return fits;
}

std::string compaction_text(const AllocComparison& c, const AllocRun& run) {
  const auto fits = compaction(c, run);
  // compaction gives no value for just two reasons, so a policy other than buddy here means fixed
  // partitions.
  if (!fits)
    return std::string("compaction does not apply to ") +
           (run.policy == AllocPolicy::buddy ? "the buddy system" : "fixed partitions");
  std::string out = "compaction would make one hole of " + size_text(run.fragmentation.free);
  if (fits->empty()) return out + "; no waiting request would fit";
  std::vector<std::string> names;
  for (int name : *fits) names.push_back(name_of(c, name));
  return out + "; then " + joined(names, ", ") + " would fit";
}

// A paragraph wrapped within `width` columns, every line indented.
std::string indented(const std::string& text, int indent, int width) {
  // Wrapping to width - indent leaves room for the margin. The loop copies only what ends in a
  // newline, so it relies on paragraph ending its last line with one.
  const std::string lines = paragraph(text, width - indent), margin(size_t(indent), ' ');
  std::string out;
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
    out += margin + lines.substr(start, end - start + 1);
  return out;
}

// Frees are in neither count, so placed and waiting add up to the number of allocation requests.
long long placed_count(const AllocRun& run, bool placed) {
  return std::count_if(run.steps.begin(), run.steps.end(),
                       [&](const AllocStep& s) { return !s.request.free && s.placed == placed; });
}

nlohmann::ordered_json optional_json(const std::optional<long long>& value) {
  // Both arms are wrapped because a conditional needs one type, and a number and nullptr have none
  // in common.
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json map_json(const AllocComparison& c, const std::vector<Piece>& map) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Piece& piece : map)
    out.push_back({{"start", piece.start},
                   {"size", piece.size},
                   {"owner", piece.owner < 0 ? nlohmann::ordered_json(nullptr)
                                             : nlohmann::ordered_json(name_of(c, piece.owner))}});
  return out;
}

// One policy's maps, step by step, as bars across the memory.
std::string maps_svg(const AllocComparison& c, const AllocRun& run) {
  const size_t drawn = std::min(run.steps.size(), most_drawn_steps);
  // Maps are requested for all steps of a run or for none, so the first step answers for the rest.
  // With no steps, nothing is drawn in the loop and the value does not matter.
  const bool maps = run.steps.empty() || !run.steps[0].map.empty();
  const double left = 220, bar = 640, row = 26;
  // Three drawn steps give a height of 60 + 26 * 4 = 164; the extra row holds the final map.
  SvgDocument svg(int(left + bar + 20), int(60 + row * double(drawn + 1)),
                  std::string(policy_name(run.policy)) + ": the memory after each step");
  svg.text(10, 24,
           std::string(policy_name(run.policy)) + ": " + fragmentation_text(run.fragmentation),
           "start", "#000000", true);
  // The highest end address in the final map sets the scale for every row, so a given address
  // keeps its x position from step to step. If that map is empty the total stays 0.
  long long total = 0;
  for (const Piece& piece : run.map) total = std::max(total, piece.start + piece.size);
  auto draw = [&](double y, const std::vector<Piece>& map) {
    for (const Piece& piece : map) {
      // With a total of 1024, a piece of 128 at 256 starts at 220 + 160 = 380 and is 80 wide.
      const double x = left + bar * double(piece.start) / double(total);
      const double w = bar * double(piece.size) / double(total);
      const bool hole = piece.owner < 0;
      svg.rect(x, y, w, row - 6, hole ? "#FFFFFF" : svg_colour(piece.owner), "#555555");
      const std::string label = hole ? size_text(piece.size) : name_of(c, piece.owner);
      // Allows 9 units for each character and omits a label that would not fit: five characters
      // need a piece wider than 45.
      if (w > 9.0 * double(label.size()))
        svg.text(x + w / 2, y + row - 11, label, "middle",
                 hole ? "#000000" : svg_text_colour(piece.owner));
    }
  };
  double y = 40;
  // Without step maps no row is drawn and y stays at 40, so the final map takes the first row.
  for (size_t n = 0; n < drawn && maps; ++n, y += row) {
    // Cut to 26 characters because the bars begin at x = 220.
    svg.text(10, y + row - 11, step_text(c, run.steps[n]).substr(0, 26));
    draw(y, run.steps[n].map);
  }
  svg.text(10, y + row - 11, "at the end");
  draw(y, run.map);
  return svg.finished();
}

}  // namespace

AllocSetup alloc_setup(const AllocOptions& o) {
  // Each test adds 0 or 1, so giving none of the options and giving several both fail the check.
  const int forms = !o.holes.empty() + !o.partitions.empty() + !o.memory.empty();
  check(forms == 1, "give one of --holes, --partitions or --memory");
  AllocSetup s;
  if (!o.holes.empty()) {
    s.form = AllocForm::holes;
    s.areas = sizes_of_list(o.holes, "--holes", largest_memory);
  } else if (!o.partitions.empty()) {
    s.form = AllocForm::partitions;
    s.areas = sizes_of_list(o.partitions, "--partitions", largest_memory);
  } else {
    s.form = AllocForm::memory;
    s.memory = size_value(o.memory, 1, largest_memory, {0, 0, "", "--memory"});
  }
  long long total = s.memory;
  for (long long area : s.areas) total += area;
  // The sum needs a limit of its own, since areas that are each within the limit can still pass it
  // together.
  check(total <= largest_memory,
        "the holes or partitions add up to more than " + size_text(largest_memory));
  s.min_block = size_value(o.min_block, 1, largest_memory, {0, 0, "", "--min-block"});
  // Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, but 96 & 95 is 64.
  check((s.min_block & (s.min_block - 1)) == 0,
        "--min-block: " + std::to_string(s.min_block) + " is not a power of two");
  return s;
}

std::vector<AllocPolicy> alloc_policies(const AllocSetup& setup,
                                        const std::vector<AllocPolicy>& named) {
  std::vector<AllocPolicy> policies = named;
  // Outside the memory form the comparison yields 1 and drops the last entry of
  // all_alloc_policies. Buddy therefore has to stay last there, or the check below would reject
  // the default list.
  if (policies.empty())
    policies.assign(std::begin(all_alloc_policies),
                    std::end(all_alloc_policies) - (setup.form != AllocForm::memory));
  const bool buddy = std::count(policies.begin(), policies.end(), AllocPolicy::buddy) > 0;
  check(!buddy || setup.form == AllocForm::memory, "--policies: buddy needs --memory");
  // The memory need not be a power of two itself: with a minimum block of 64, 192 passes and 200
  // does not.
  if (buddy && setup.form == AllocForm::memory)
    check(setup.memory >= setup.min_block && setup.memory % setup.min_block == 0,
          "--memory: buddy needs a multiple of --min-block (" + size_text(setup.min_block) + ")");
  return policies;
}

AllocComparison compare_alloc(const AllocSetup& setup, AllocInput input,
                              const std::vector<AllocPolicy>& policies, bool compact) {
  if (input.requests.empty()) throw InputError("no requests");
  // input is moved from here, so the code below reads the requests through c.input.
  AllocComparison c{setup, std::move(input), {}, compact};
  const bool maps = c.input.requests.size() <= most_mapped_steps;
  // Runs follow the order of the list, and a policy named twice gets two runs.
  for (AllocPolicy policy : policies)
    c.runs.push_back(run_alloc(policy, setup, c.input.requests, maps));
  return c;
}

std::string alloc_text(const AllocComparison& c, const ChartStyle& style) {
  std::string out = heading(c) + paragraph(form_rule(c.setup), style.width);
  // Has to stay the same test as in compare_alloc, or steps would be printed with maps that were
  // not requested.
  const bool maps = c.input.requests.size() <= most_mapped_steps;
  for (const AllocRun& run : c.runs) {
    out += "\n" + paragraph(std::string(policy_name(run.policy)) + ": " + policy_rule(run.policy),
                            style.width);
    for (const AllocStep& step : run.steps) {
      // In a long list, a free that failed is shown as well, since it too counts as not placed.
      if (!maps && step.placed) continue;
      out += indented(step_text(c, step), 2, style.width);
      if (maps) out += indented(map_text(c, step.map), 4, style.width);
    }
    if (!maps)
      out += "  (" + std::to_string(run.steps.size()) +
             " steps: only those that could not be placed are listed)\n";
    out += indented(fragmentation_text(run.fragmentation), 2, style.width);
    if (c.compact) out += indented(compaction_text(c, run), 2, style.width);
  }
  // The summary has one row per run, in the same order as the sections above it.
  Table summary{"", {"policy", "placed", "waiting", "free", "largest", "holes", "internal"}, {}};
  for (const AllocRun& run : c.runs) {
    const Fragmentation& f = run.fragmentation;
    summary.rows.push_back(
        cells_of({std::string(policy_name(run.policy)), std::to_string(placed_count(run, true)),
                  std::to_string(placed_count(run, false)), size_text(f.free), size_text(f.largest),
                  std::to_string(f.holes), size_text(f.internal)}));
  }
  return out + "\n" + text_table(summary);
}

nlohmann::ordered_json alloc_json(const AllocComparison& c) {
  nlohmann::ordered_json policies = nlohmann::ordered_json::array();
  for (const AllocRun& run : c.runs) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (size_t n = 0; n < run.steps.size(); ++n) {
      const AllocStep& step = run.steps[n];
      // The last step takes its map from run.map, so the final layout is in the output even when
      // step maps were not requested; earlier steps then get null.
      const bool last = n + 1 == run.steps.size();
      // at and block are given only in the memory form and are null for holes and partitions,
      // whereas alloc_csv writes them whenever they are set.
      steps.push_back(
          {{"action", step.request.free ? "free" : "alloc"},
           {"name", name_of(c, step.request.name)},
           {"size", step.request.size},
           {"placed", step.placed},
           {"hole",
            step.hole ? nlohmann::ordered_json(*step.hole) : nlohmann::ordered_json(nullptr)},
           {"at", optional_json(c.setup.form == AllocForm::memory ? step.at : std::nullopt)},
           {"block", optional_json(c.setup.form == AllocForm::memory ? step.block : std::nullopt)},
           {"map", !step.map.empty() || last ? map_json(c, last ? run.map : step.map)
                                             : nlohmann::ordered_json(nullptr)}});
    }
    const Fragmentation& f = run.fragmentation;
    nlohmann::ordered_json out = {
        {"policy", policy_name(run.policy)},
        {"rule", policy_rule(run.policy)},
        {"steps", std::move(steps)},
        {"external", {{"free", f.free}, {"largest", f.largest}, {"holes", f.holes}}},
        {"internal", f.internal}};
    // Three cases stay distinct: no key when compaction was not asked for, null when it does not
    // apply, and an empty would_fit when nothing would fit.
    if (c.compact) {
      const auto fits = compaction(c, run);
      nlohmann::ordered_json names = nlohmann::ordered_json::array();
      if (fits)
        for (int name : *fits) names.push_back(name_of(c, name));
      out["compaction"] = fits ? nlohmann::ordered_json{{"free", f.free}, {"would_fit", names}}
                               : nlohmann::ordered_json(nullptr);
    }
    policies.push_back(std::move(out));
  }
  return {{"family", "alloc"}, {"policies", std::move(policies)}};
}

std::string alloc_csv(const AllocComparison& c) {
  std::string out =
      csv_line({"policy", "step", "action", "name", "size", "placed", "hole", "at", "block"});
  // Generic, so it takes any optional number, whatever its type; an unset value becomes an empty
  // field.
  auto text = [](const auto& value) { return value ? std::to_string(*value) : std::string(); };
  for (const AllocRun& run : c.runs)
    for (size_t n = 0; n < run.steps.size(); ++n) {
      // Step numbers start at 1 again for each policy, so a row is identified by policy and step
      // together.
      const AllocStep& s = run.steps[n];
      out += csv_line({std::string(policy_name(run.policy)), std::to_string(n + 1),
                       s.request.free ? "free" : "alloc", name_of(c, s.request.name),
                       std::to_string(s.request.size), s.placed ? "yes" : "no", text(s.hole),
                       text(s.at), text(s.block)});
    }
  return out;
}

// Each run becomes a picture of its own before they are stacked in run order.
std::string alloc_svg(const AllocComparison& c) {
  std::vector<std::string> pictures;
  for (const AllocRun& run : c.runs) pictures.push_back(maps_svg(c, run));
  return stacked_svg(pictures, "The memory under each allocation policy: " +
                                   heading(c).substr(0, heading(c).size() - 1));
}

}  // namespace study

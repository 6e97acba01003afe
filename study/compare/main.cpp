// osdemo-compare: the textbook policies side by side on one input.
//
//   osdemo compare sched [OPTIONS] [WORKLOAD]
//   osdemo compare paging [OPTIONS] [REFERENCES... | FILE | --trace FILE | --find-belady]
//   osdemo compare disk [OPTIONS] [REQUESTS... | FILE]
//   osdemo compare deadlock [FILE]
//
// Input comes from the file named, or standard input; the comparison goes to
// standard output, and as JSON, CSV or SVG to the files named ("-": standard
// output, in place of the text).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "study/compare/compare.h"
#include "study/compare/file_source.h"
#include "study/compare/paging_compare.h"
#include "study/inputs/input_error.h"
#include "study/inputs/numbers.h"
#include "study/policies/belady.h"

namespace {

using study::Family;

struct Command {
  study::CompareOptions options;
  std::vector<std::string> inputs;  // a file, or page or cylinder numbers
  std::string trace;
  std::string policies;
  std::string mlfq_quanta = "2,4,8";
  std::string json, csv, svg;
  bool ascii = false;
  std::string rr_order = "arrival-first";
  std::string direction = "up";
  bool find_belady = false;
  int length = 20;
  int pages = 5;
};

const char* const prompts[] = {
    "type the workload, one process a line (name arrival burst [priority]), then Ctrl-D",
    "type the page numbers, then Ctrl-D", "type the cylinder numbers, then Ctrl-D",
    "type the banker's state (available, process and request lines), then Ctrl-D"};

void common_options(CLI::App& sub, Command& c) {
  sub.add_option("--policies", c.policies, "the policies to compare, by name (default: all)");
  sub.add_option("--json", c.json, "write the comparison as JSON to FILE");
  sub.add_option("--csv", c.csv, "write the figures as CSV to FILE");
  sub.add_option("--svg", c.svg, "draw the charts as SVG into FILE");
  sub.add_flag("--ascii", c.ascii, "charts in ASCII characters only");
}

void sched_options(CLI::App& sub, Command& c) {
  study::SchedOptions& o = c.options.sched;
  sub.add_option("workload", c.inputs, "the workload file (default: standard input)")
      ->expected(0, 1);
  sub.add_option("--quantum", o.quantum, "the round-robin quantum (default 4)");
  sub.add_option("--rr-order", c.rr_order, "arrival-first or preempted-first")
      ->check(CLI::IsMember({"arrival-first", "preempted-first"}));
  sub.add_option("--mlfq-quanta", c.mlfq_quanta, "one quantum per level (default 2,4,8)");
  sub.add_option("--mlfq-boost", o.mlfq_boost, "every job to the top every T units (0: never)");
  sub.add_option("--aging", o.aging, "a waiting job's priority up by one every N units");
  sub.add_option("--switch-cost", o.switch_cost, "idle units at each context switch");
}

void paging_options(CLI::App& sub, Command& c) {
  sub.add_option("references", c.inputs, "page numbers, or a file of them");
  sub.add_option("--trace", c.trace, "a memory trace (I, L, S, M lines) instead");
  sub.add_option("--page-size", c.options.page_size, "bytes a page, for --trace (default 4096)");
  sub.add_option("--frames", c.options.frames, "frame counts, a list or range (default 1-7)");
  sub.add_option("--seed", c.options.paging.seed, "the seed of random and --find-belady");
  sub.add_flag("--steps", c.options.steps, "the frame table of every run (up to 1000 references)");
  sub.add_flag("--find-belady", c.find_belady, "search for a string showing Belady's anomaly");
  sub.add_option("--length", c.length, "references in each string searched (default 20)")
      ->check(CLI::Range(1, 100));
  sub.add_option("--pages", c.pages, "pages in each string searched (default 5)")
      ->check(CLI::Range(2, 20));
}

void disk_options(CLI::App& sub, Command& c) {
  sub.add_option("requests", c.inputs, "cylinder numbers, or a file of them");
  sub.add_option("--head", c.options.disk.head, "the head's cylinder at the start (default 0)");
  sub.add_option("--cylinders", c.options.disk.cylinders, "cylinders 0 to N-1 (default 200)");
  sub.add_option("--direction", c.direction, "up or down (default up)")
      ->check(CLI::IsMember({"up", "down"}));
}

// A single argument that is not made of numbers names a file of them.
bool names_a_file(const std::vector<std::string>& inputs) {
  return inputs.size() == 1 && inputs[0].find_first_not_of("0123456789, \t") != std::string::npos;
}

study::Comparison compared(Family family, Command& c) {
  const bool numbers = family == Family::paging || family == Family::disk;
  if (numbers && c.trace.empty() && !c.inputs.empty() && !names_a_file(c.inputs)) {
    const char* name = family == Family::paging ? "page" : "cylinder";
    return study::Comparison::of_numbers(
        family,
        study::numbers_of_arguments(c.inputs, name, study::largest_number(family, c.options)),
        c.options);
  }
  c.options.trace = !c.trace.empty();
  const std::string path = c.options.trace ? c.trace : c.inputs.empty() ? "-" : c.inputs[0];
  if (path == "-" && isatty(0)) std::cerr << "osdemo compare: " << prompts[int(family)] << "\n";
  study::FileSource source(path);
  study::LineReader lines(source);
  try {
    return study::Comparison::of_file(family, lines, c.options);
  } catch (const study::OptionError&) {
    throw;
  } catch (const study::InputError& error) {
    throw study::InputError((path == "-" ? "standard input" : path) + ": " + error.what());
  }
}

void run(Family family, Command& c) {
  for (std::string_view name : study::fields_of(c.policies)) c.options.policies.emplace_back(name);
  c.options.sched.mlfq_quanta.clear();
  for (std::string_view quantum : study::fields_of(c.mlfq_quanta))
    c.options.sched.mlfq_quanta.push_back(
        study::whole_number(quantum, 1, 1000000000, {0, 0, "", "--mlfq-quanta"}));
  c.options.sched.preempted_first = c.rr_order == "preempted-first";
  c.options.disk.down = c.direction == "down";
  const char* locale = std::getenv("LC_ALL");
  if (!locale || !*locale) locale = std::getenv("LC_CTYPE");
  if (!locale || !*locale) locale = std::getenv("LANG");
  c.options.style = study::chart_style_for(isatty(1), std::getenv("NO_COLOR") != nullptr, c.ascii,
                                           locale ? locale : "");
  if (family == Family::paging && c.find_belady) {
    const auto found = study::find_belady(c.options.paging.seed, c.length, c.pages, 200000);
    if (!found)
      throw study::InputError("no anomaly in 200000 strings of " + std::to_string(c.length) +
                              " references to " + std::to_string(c.pages) +
                              " pages; try another --seed, --length or --pages");
    study::write_output("-", study::belady_found_text(*found, c.options.paging.seed));
    return;
  }
  const study::Comparison comparison = compared(family, c);
  if (!c.json.empty()) study::write_output(c.json, comparison.json().dump(2) + "\n");
  if (!c.csv.empty()) study::write_output(c.csv, comparison.csv());
  if (!c.svg.empty()) study::write_output(c.svg, comparison.svg());
  if (c.json != "-" && c.csv != "-" && c.svg != "-") study::write_output("-", comparison.text());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The textbook policies side by side on one input.", "osdemo compare"};
  app.require_subcommand(1, 1);
  Command command;
  CLI::App* subs[] = {
      app.add_subcommand("sched", "CPU scheduling: a workload under each policy"),
      app.add_subcommand("paging", "page replacement: references under each policy and frames"),
      app.add_subcommand("disk", "disk scheduling: a queue of requests under each policy"),
      app.add_subcommand("deadlock", "a banker's state: safety, requests, detection")};
  sched_options(*subs[0], command);
  paging_options(*subs[1], command);
  disk_options(*subs[2], command);
  subs[3]
      ->add_option("file", command.inputs, "the state file (default: standard input)")
      ->expected(0, 1);
  for (CLI::App* sub : subs) common_options(*sub, command);
  subs[3]->remove_option(subs[3]->get_option("--policies"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);
    std::cerr << "osdemo compare: " << error.what() << " (osdemo compare --help)\n";
    return 2;
  }
  for (int f = 0; f < 4; ++f) {
    if (!subs[f]->parsed()) continue;
    try {
      run(Family(f), command);
    } catch (const std::exception& error) {
      std::cerr << "osdemo compare: " << error.what() << "\n";
      return 1;
    }
  }
  return 0;
}

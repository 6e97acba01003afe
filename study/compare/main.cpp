// osdemo-compare: the textbook policies side by side on one input.
//
//   osdemo compare sched [OPTIONS] [WORKLOAD]
//   osdemo compare paging [OPTIONS] [REFERENCES... | FILE | --trace FILE | --find-belady]
//   osdemo compare disk [OPTIONS] [REQUESTS... | FILE]
//   osdemo compare deadlock [FILE]
//   osdemo compare translate [OPTIONS] [ADDRESSES... | FILE]
//   osdemo compare alloc (--holes L | --partitions L | --memory SIZE) [OPTIONS] [SIZES... | FILE]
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
#include "study/policies/alloc.h"
#include "study/policies/belady.h"
#include "study/policies/realtime.h"

namespace {

using study::Family;

// One object serves all the subcommands: CLI11 holds references to its fields and fills them while
// parsing. The strings here are raw forms that run() turns into study::CompareOptions; options
// that need no such step are bound straight to fields of `options`. The values set here are the
// defaults when an option is not given.
struct Command {
  study::CompareOptions options;
  std::vector<std::string> inputs;  // a file, or page or cylinder numbers
  std::string trace;
  std::string policies;
  std::string mlfq_quanta = "2,4,8";
  std::string tickets;
  std::string io = "fcfs";
  std::string json, csv, svg;
  bool ascii = false;
  std::string rr_order = "arrival-first";
  std::string direction = "up";
  bool find_belady = false;
  int length = 20;
  int pages = 5;
  std::string table, segments;  // translate's page or segment table file
};

// Indexed by int(family) in compared(), so the order has to match Family and the array of
// subcommands in main().
const char* const prompts[] = {
    "type the workload, one process a line (name arrival burst [priority]), then Ctrl-D",
    "type the page numbers, then Ctrl-D",
    "type the cylinder numbers, then Ctrl-D",
    "type the banker's state (available, process and request lines), then Ctrl-D",
    "type the addresses, then Ctrl-D",
    "type the requests (SIZE, NAME SIZE, alloc NAME SIZE or free NAME lines), then Ctrl-D"};

// "fcfs, sjf, ...": the names --policies takes, as its help lists them.
template <typename Policies>
std::string names_of(const Policies& policies) {
  // The separator is put in front of each name but the first, which is the one met while the
  // string is still empty.
  std::string names;
  for (const auto policy : policies)
    names += (names.empty() ? "" : ", ") + std::string(study::policy_name(policy));
  return names;
}

// The names and the default are help text only and nothing is checked against them here. The
// option's value stays one string until run() splits it into options.policies.
void policies_option(CLI::App& sub, Command& c, const std::string& names,
                     const std::string& by_default = "all") {
  sub.add_option("--policies", c.policies,
                 "the policies to compare, by name: " + names + " (default: " + by_default + ")");
}

// Each subcommand gets its own copy of these options, yet they share the same fields. That works
// because main() lets exactly one subcommand be given.
void common_options(CLI::App& sub, Command& c) {
  sub.add_option("--json", c.json, "write the comparison as JSON to FILE");
  sub.add_option("--csv", c.csv, "write the figures as CSV to FILE");
  sub.add_option("--svg", c.svg, "draw the charts as SVG into FILE");
  sub.add_flag("--ascii", c.ascii, "charts in ASCII characters only");
}

// Numbers and flags go straight into the scheduling options. The round-robin order, the I/O mode,
// the quanta and the tickets stay as text in the Command until run() converts them.
void sched_options(CLI::App& sub, Command& c) {
  study::SchedOptions& o = c.options.sched;
  sub.add_option("workload", c.inputs, "the workload file (default: standard input)")
      ->expected(0, 1);
  sub.add_option("--quantum", o.quantum, "the round-robin quantum (default 4)");
  // The check allows just two words, so run() needs to compare with only one of them. A third word
  // would need a change in both places.
  sub.add_option("--rr-order", c.rr_order, "arrival-first or preempted-first")
      ->check(CLI::IsMember({"arrival-first", "preempted-first"}));
  sub.add_option("--mlfq-quanta", c.mlfq_quanta,
                 "one quantum per level, the last may be fcfs (default 2,4,8)");
  sub.add_option("--mlfq-boost", o.mlfq_boost, "every job to the top every T units (0: never)");
  sub.add_option("--aging", o.aging, "a waiting job's priority up by one every N units");
  sub.add_option("--switch-cost", o.switch_cost, "units spent on each context switch");
  sub.add_option("--io", c.io, "fcfs (one I/O device) or parallel (one a process)")
      ->check(CLI::IsMember({"fcfs", "parallel"}));
  sub.add_option("--cpus", o.cpus, "CPUs sharing one ready queue (default 1)");
  sub.add_flag("--affinity", o.affinity, "with --cpus: a job back to its last CPU when idle");
  sub.add_option("--tickets", c.tickets, "lottery and stride: each process's tickets, in order");
  sub.add_option("--seed", o.seed, "the seed of lottery's draws (default 1)");
  sub.add_option("--stride-constant", o.stride_constant,
                 "stride: the number divided by the tickets (default 10000)");
}

// The positional argument takes any number of values, which may be page numbers or one file name;
// compared() decides which. The seed is one field used both by the random policy and by the search
// for an anomaly.
void paging_options(CLI::App& sub, Command& c) {
  sub.add_option("references", c.inputs, "page numbers, or a file of them");
  sub.add_option("--trace", c.trace, "a memory trace (I, L, S, M lines) instead");
  sub.add_option("--page-size", c.options.page_size, "bytes a page, for --trace (default 4096)");
  sub.add_option("--frames", c.options.frames, "frame counts, a list or range (default 1-7)");
  sub.add_option("--seed", c.options.paging.seed, "the seed of random and --find-belady");
  sub.add_flag("--steps", c.options.steps, "the frame table of every run (up to 1000 references)");
  sub.add_flag("--find-belady", c.find_belady, "search for a string showing Belady's anomaly");
  // Used only with --find-belady. The ranges here bound the work of a search that may try 200000
  // strings.
  sub.add_option("--length", c.length, "references in each string searched (default 20)")
      ->check(CLI::Range(1, 100));
  sub.add_option("--pages", c.pages, "pages in each string searched (default 5)")
      ->check(CLI::Range(2, 20));
}

// The requests are told from a file name in compared(), in the same way as page numbers.
void disk_options(CLI::App& sub, Command& c) {
  sub.add_option("requests", c.inputs, "cylinder numbers, or a file of them");
  sub.add_option("--head", c.options.disk.head, "the head's cylinder at the start (default 0)");
  sub.add_option("--cylinders", c.options.disk.cylinders, "cylinders 0 to N-1 (default 200)");
  // Kept as a word here; run() sets `down` only for "down".
  sub.add_option("--direction", c.direction, "up or down (default up)")
      ->check(CLI::IsMember({"up", "down"}));
}

// Most values go straight into the options. The two table files are the exception: only their
// paths are kept here, and run() reads the contents into the options.
void translate_options(CLI::App& sub, Command& c) {
  study::TranslateOptions& o = c.options.translate;
  sub.add_option("addresses", c.inputs,
                 "addresses (decimal, 0x hex, or segment:offset), or a file");
  sub.add_option("--page-size", o.page_size, "bytes a page, a power of two (default 4K)");
  sub.add_option("--address-bits", o.address_bits, "bits of a virtual address (default 16)");
  sub.add_option("--levels", o.levels, "levels of the page table: 1, 2 or 3 (default 1)");
  sub.add_option("--level-bits", o.level_bits, "the index bits of each level (default: even)");
  sub.add_option("--table", c.table, "the page table file (default: drawn from --seed)");
  sub.add_option("--seed", o.seed, "the seed of the page table drawn (default 1)");
  sub.add_option("--tlb", o.tlb, "TLB entries in front of the table (default 0: none)");
  sub.add_option("--tlb-policy", o.tlb_policy, "lru or fifo (default lru)")
      ->check(CLI::IsMember({"lru", "fifo"}));
  sub.add_option("--memory-ns", o.costs.memory_ns, "a memory access, in ns (default 100)");
  sub.add_option("--tlb-ns", o.costs.tlb_ns, "a TLB lookup, in ns (default 20)");
  sub.add_option("--fault-rate", o.costs.fault_rate, "the share of references that fault");
  sub.add_option("--fault-ns", o.costs.fault_ns, "what a fault costs more, in ns");
  // Naming this file is also what turns segmentation on: run() sets `segmented` from whether the
  // path is empty.
  sub.add_option("--segments", c.segments, "a segment table file: segmentation");
  sub.add_option("--segment-bits", o.segment_bits, "the bits of the segment number");
}

// Holes, partitions and memory are stored as given, with no check here on how they are combined.
// The sizes may be words as well as numbers, so compared() hands them on as arguments and does not
// parse them.
void alloc_options(CLI::App& sub, Command& c) {
  study::AllocOptions& o = c.options.alloc;
  sub.add_option("sizes", c.inputs, "process sizes, or a file of requests");
  sub.add_option("--holes", o.holes, "the holes, in address order (100K,500K,...)");
  sub.add_option("--partitions", o.partitions, "fixed partitions, in address order");
  sub.add_option("--memory", o.memory, "a dynamic memory of SIZE bytes");
  sub.add_option("--min-block", o.min_block, "buddy's smallest block (default 1)");
  sub.add_flag("--compact", o.compact, "what compaction would free");
}

// The whole of a small file: a page or segment table.
std::string file_text(const std::string& path) {
  study::FileSource source(path);
  std::string text;
  char chunk[65536];
  // Exactly `got` bytes are added each time, so the chunk needs no terminator and zero bytes in
  // the file are kept. The loop ends when read returns 0 at the end of the file.
  for (std::size_t got; (got = source.read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  return text;
}

// A single argument that is not made of numbers names a file of them.
bool names_a_file(const std::vector<std::string>& inputs) {
  // "7 0, 1" in quotes is numbers; "refs.txt" is a file, and so is "-", which FileSource takes as
  // standard input. A file whose name is all digits is read as a number.
  return inputs.size() == 1 && inputs[0].find_first_not_of("0123456789, \t") != std::string::npos;
}

// Chooses among three sources in turn: the arguments as text, the arguments as numbers, or a
// stream of lines from a trace, a file or standard input. The two argument branches return early,
// so everything below them may assume a stream.
study::Comparison compared(Family family, Command& c) {
  const bool arguments = family == Family::translate || family == Family::alloc;
  // These arguments can hold letters, as in 0x1F or 100K, so their characters cannot tell them
  // from a file name. One argument is a file if such a path exists; several are taken as arguments
  // without looking.
  if (arguments && !c.inputs.empty() &&
      !(c.inputs.size() == 1 && access(c.inputs[0].c_str(), F_OK) == 0))
    return study::Comparison::of_arguments(family, c.inputs, c.options);
  const bool numbers = family == Family::paging || family == Family::disk;
  // A trace goes before any page numbers given. Two or more arguments are read as numbers, since
  // names_a_file is true only for exactly one.
  if (numbers && c.trace.empty() && !c.inputs.empty() && !names_a_file(c.inputs)) {
    const char* name = family == Family::paging ? "page" : "cylinder";
    return study::Comparison::of_numbers(
        family,
        study::numbers_of_arguments(c.inputs, name, study::largest_number(family, c.options)),
        c.options);
  }
  // The source is the trace if there is one, else the first input, else standard input.
  c.options.trace = !c.trace.empty();
  const std::string path = c.options.trace ? c.trace : c.inputs.empty() ? "-" : c.inputs[0];
  // The prompt appears only when a person is typing, and goes to standard error so that it does
  // not mix with a comparison sent to a pipe or file.
  if (path == "-" && isatty(0)) std::cerr << "osdemo compare: " << prompts[int(family)] << "\n";
  study::FileSource source(path);
  study::LineReader lines(source);
  try {
    return study::Comparison::of_file(family, lines, c.options);
  } catch (const study::OptionError&) {
    throw;
  } catch (const study::InputError& error) {
    // Puts the source in front of the parser's message, so an error in refs.txt begins with
    // "refs.txt: ".
    throw study::InputError((path == "-" ? "standard input" : path) + ": " + error.what());
  }
}

// Finishes the options from their raw text, then either searches for an anomaly or builds one
// comparison and writes its forms. Failures leave as exceptions, which main() turns into a message
// and an exit status.
void run(Family family, Command& c) {
  for (std::string_view name : study::fields_of(c.policies)) c.options.policies.emplace_back(name);
  c.options.sched.mlfq_quanta = study::mlfq_quanta_of(c.mlfq_quanta);
  c.options.sched.tickets = study::tickets_of(c.tickets);
  c.options.sched.io_parallel = c.io == "parallel";
  c.options.sched.preempted_first = c.rr_order == "preempted-first";
  c.options.disk.down = c.direction == "down";
  // Both tables are read before the main input, so a missing table file ends the run before the
  // user is asked to type anything.
  if (!c.table.empty()) c.options.translate.table = file_text(c.table);
  if (!c.segments.empty()) c.options.translate.segments = file_text(c.segments);
  c.options.translate.segmented = !c.segments.empty();
  // The usual order for the character set: LC_ALL over LC_CTYPE over LANG. A variable that is set
  // but empty counts as not set.
  const char* locale = std::getenv("LC_ALL");
  if (!locale || !*locale) locale = std::getenv("LC_CTYPE");
  if (!locale || !*locale) locale = std::getenv("LANG");
  // NO_COLOR counts when it is present, even with an empty value.
  c.options.style = study::chart_style_for(isatty(1), std::getenv("NO_COLOR") != nullptr, c.ascii,
                                           locale ? locale : "");
  // The search makes its own strings, so it comes before compared(), which would otherwise wait on
  // standard input.
  if (family == Family::paging && c.find_belady) {
    // The limit of 200000 is written again in the message below; the two have to change together.
    const auto found = study::find_belady(c.options.paging.seed, c.length, c.pages, 200000);
    if (!found)
      throw study::InputError("no anomaly in 200000 strings of " + std::to_string(c.length) +
                              " references to " + std::to_string(c.pages) +
                              " pages; try another --seed, --length or --pages");
    study::write_output("-", study::belady_found_text(*found, c.options.paging.seed));
    return;
  }
  // The comparison is complete before any output file is opened. Opening empties a file, so input
  // that fails to parse leaves earlier results in place.
  const study::Comparison comparison = compared(family, c);
  if (!c.json.empty()) study::write_output(c.json, comparison.json().dump(2) + "\n");
  if (!c.csv.empty()) study::write_output(c.csv, comparison.csv());
  if (!c.svg.empty()) study::write_output(c.svg, comparison.svg());
  // The text is dropped as soon as one form goes to standard output: "--json out.json" writes the
  // file and the text, "--json -" only the JSON.
  if (c.json != "-" && c.csv != "-" && c.svg != "-") study::write_output("-", comparison.text());
}

}  // namespace

// Exit status 0 means success or help shown, 1 a comparison that failed, and 2 a command line that
// could not be parsed.
int main(int argc, char** argv) {
  CLI::App app{"The textbook policies side by side on one input.", "osdemo compare"};
  app.require_subcommand(1, 1);
  // Has to outlive app.parse, which writes into it through the references the options hold.
  Command command;
  // The position in this array becomes the Family in the loop below and picks the prompt in
  // compared(), so a new subcommand needs the same place in all three.
  CLI::App* subs[] = {
      app.add_subcommand("sched", "CPU scheduling: a workload under each policy"),
      app.add_subcommand("paging", "page replacement: references under each policy and frames"),
      app.add_subcommand("disk", "disk scheduling: a queue of requests under each policy"),
      app.add_subcommand("deadlock", "a banker's state: safety, requests, detection"),
      app.add_subcommand("translate", "addresses through page tables, a TLB or segments"),
      app.add_subcommand("alloc", "contiguous allocation: holes, partitions, a memory, buddies")};
  sched_options(*subs[0], command);
  paging_options(*subs[1], command);
  disk_options(*subs[2], command);
  // The deadlock subcommand takes a file and the common output options but no --policies.
  subs[3]
      ->add_option("file", command.inputs, "the state file (default: standard input)")
      ->expected(0, 1);
  translate_options(*subs[4], command);
  alloc_options(*subs[5], command);
  // The real-time policies can be named but are left out of the default, so the help lists them
  // twice: among the names and as the exception.
  policies_option(*subs[0], command,
                  names_of(study::all_sched_policies) + ", " + names_of(study::all_rt_policies),
                  "all but " + names_of(study::all_rt_policies) + ", which take periodic tasks");
  policies_option(*subs[1], command, names_of(study::all_paging_policies));
  policies_option(*subs[2], command, names_of(study::all_disk_policies));
  policies_option(*subs[5], command, names_of(study::all_alloc_policies));
  for (CLI::App* sub : subs) common_options(*sub, command);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help by throwing, with exit code 0. app.exit prints that text; real
    // errors get one line in this program's own form.
    if (error.get_exit_code() == 0) return app.exit(error);
    std::cerr << "osdemo compare: " << error.what() << " (osdemo compare --help)\n";
    return 2;
  }
  // Exactly one subcommand was parsed, so run() is called once, with the index as its Family.
  for (int f = 0; f < int(std::size(subs)); ++f) {
    if (!subs[f]->parsed()) continue;
    try {
      // Covers bad input, bad options and failed reads or writes alike, since all of them arrive
      // as std::exception.
      run(Family(f), command);
    } catch (const std::exception& error) {
      std::cerr << "osdemo compare: " << error.what() << "\n";
      return 1;
    }
  }
  return 0;
}

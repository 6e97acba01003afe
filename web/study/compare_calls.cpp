// compare_calls.cpp: the policy comparisons in the page.
//   compare.run {family, input, options} -> {"json", "csv", "svg"}
// input: the text a file of that family would hold; options: the command's
// options by name, each optional: "policies": [...], "quantum",
// "rr_order": "preempted-first", "mlfq_quanta": "2,4,8", "mlfq_boost",
// "aging", "switch_cost", "io": "parallel", "cpus",
// "affinity": true, "tickets": "3,1,2", "stride_constant", "frames":
// "1-7", "seed" (of lottery and of paging's random), "head", "cylinders",
// "direction": "up" or "down"; for translate "page_size": "4K",
// "address_bits", "levels", "level_bits", "tlb", "tlb_policy", "memory_ns",
// "tlb_ns", "fault_rate", "fault_ns", "table" (a page table file's text),
// "segments" (a segment table file's text: segmentation), "segment_bits";
// for alloc "holes", "partitions", "memory", "min_block", "compact". "json"
// is what `osdemo compare --json` writes for the same input, "csv" its --csv
// figures, "svg" its --svg picture.
#include <stdexcept>

#include "study/compare/compare.h"
#include "web/study/calls.h"

namespace {

using nlohmann::json;

study::CompareOptions options_of(const json& given) {
  study::CompareOptions o;
  o.policies = given.value("policies", o.policies);
  o.sched.quantum = given.value("quantum", o.sched.quantum);
  o.sched.preempted_first = given.value("rr_order", std::string()) == "preempted-first";
  if (given.contains("mlfq_quanta"))
    o.sched.mlfq_quanta = study::mlfq_quanta_of(given["mlfq_quanta"].get<std::string>());
  if (given.contains("tickets"))
    o.sched.tickets = study::tickets_of(given["tickets"].get<std::string>());
  o.sched.seed = given.value("seed", o.sched.seed);
  o.sched.io_parallel = given.value("io", std::string()) == "parallel";
  o.sched.cpus = given.value("cpus", o.sched.cpus);
  o.sched.affinity = given.value("affinity", o.sched.affinity);
  o.sched.stride_constant = given.value("stride_constant", o.sched.stride_constant);
  o.sched.mlfq_boost = given.value("mlfq_boost", o.sched.mlfq_boost);
  o.sched.aging = given.value("aging", o.sched.aging);
  o.sched.switch_cost = given.value("switch_cost", o.sched.switch_cost);
  o.frames = given.value("frames", o.frames);
  o.paging.seed = given.value("seed", o.paging.seed);
  o.disk.head = given.value("head", o.disk.head);
  o.disk.cylinders = given.value("cylinders", o.disk.cylinders);
  o.disk.down = given.value("direction", std::string("up")) == "down";
  study::TranslateOptions& t = o.translate;
  t.page_size = given.value("page_size", t.page_size);
  t.address_bits = given.value("address_bits", t.address_bits);
  t.levels = given.value("levels", t.levels);
  t.level_bits = given.value("level_bits", t.level_bits);
  t.tlb = given.value("tlb", t.tlb);
  t.tlb_policy = given.value("tlb_policy", t.tlb_policy);
  t.costs.memory_ns = given.value("memory_ns", t.costs.memory_ns);
  t.costs.tlb_ns = given.value("tlb_ns", t.costs.tlb_ns);
  t.costs.fault_rate = given.value("fault_rate", t.costs.fault_rate);
  t.costs.fault_ns = given.value("fault_ns", t.costs.fault_ns);
  t.seed = given.value("seed", t.seed);
  t.table = given.value("table", t.table);
  t.segments = given.value("segments", t.segments);
  t.segmented = given.contains("segments");
  t.segment_bits = given.value("segment_bits", t.segment_bits);
  study::AllocOptions& a = o.alloc;
  a.holes = given.value("holes", a.holes);
  a.partitions = given.value("partitions", a.partitions);
  a.memory = given.value("memory", a.memory);
  a.min_block = given.value("min_block", a.min_block);
  a.compact = given.value("compact", a.compact);
  return o;
}

json run(const json& request) {
  const std::string name = request.at("family").get<std::string>();
  const std::optional<study::Family> family = study::family_named(name);
  if (!family) throw std::invalid_argument("no family of policies named " + name);
  const std::string input = request.at("input").get<std::string>();
  const study::CompareOptions options = options_of(request.value("options", json::object()));
  return {{"json", json::parse(study::compare_json(*family, input, options))},
          {"csv", study::compare_csv(*family, input, options)},
          {"svg", study::compare_svg(*family, input, options)}};
}

}  // namespace

void add_calls(StudyCalls& calls) {
  calls["compare.run"] = run;
}

// explain_calls.cpp: the explanation of a run in the page.
//   explain.files {program, record, args}  -> {"files": [name, ...]}
//     (the record and the files' contents as texts of one character a byte)
//     the files whose contents the explanation needs
//   explain.run {program, record, args, status, files: {name: text or null}}
//     -> null when the run read nothing, else the explanation's JSON (as
//     `osdemo explain --json` writes it) with, for the page's panel:
//       "svg": the chart (Gantt chart or frame table), or null
//       "tables": [{"caption", "header": [...], "rows": [[{"text", "marked"}]]}]
//       "figures": [...]: how the figures come about
//       "marks": one per step: what to mark at it, {"bar": k} (the k-th bar
//         of the chart, idle stretches counted), {"column": c} (of the first
//         table), {"table": t, "row": r}
#include <cstdlib>

#include "study/explain/explain.h"
#include "study/render/gantt.h"
#include "study/render/svg_charts.h"
#include "web/study/calls.h"

namespace {

using nlohmann::json;
using study::Explained;
using study::Table;

// The page sends the bytes of a file as a text of one character each, code
// points 0 to 255, which reach here as UTF-8.
std::string bytes_of(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i++) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80 || i + 1 == text.size()) {
      bytes += static_cast<char>(lead);
      continue;
    }
    bytes +=
        static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
  }
  return bytes;
}

study::RunFacts facts_of(const json& request) {
  study::RunFacts facts;
  facts.program = request.at("program").get<std::string>();
  facts.record = bytes_of(request.at("record").get<std::string>());
  facts.args = request.value("args", std::vector<std::string>{});
  facts.status = request.value("status", 0);
  const json files = request.value("files", json::object());
  for (const auto& [name, text] : files.items()) {
    std::optional<study::TextStreamReader>& file = facts.files[name];
    if (!text.is_string()) continue;
    file.emplace();
    file->add(bytes_of(text.get<std::string>()));
  }
  return facts;
}

json table_json(const Table& table) {
  json rows = json::array();
  for (const auto& row : table.rows) {
    json cells = json::array();
    for (const auto& cell : row) cells.push_back({{"text", cell.text}, {"marked", cell.marked}});
    rows.push_back(cells);
  }
  return {{"caption", table.caption}, {"header", table.header}, {"rows", rows}};
}

// The processes' figures of a schedule, as the program's table gives them.
Table processes_table(const json& schedule) {
  Table table{
      "Each process", {"process", "arrival", "burst", "finish", "turnaround", "waiting"}, {}};
  for (const json& p : schedule.at("processes")) {
    std::vector<std::string> texts{p.at("name").get<std::string>()};
    for (const char* figure : {"arrival", "burst", "finish", "turnaround", "waiting"})
      texts.push_back(std::to_string(p.at(figure).get<long long>()));
    table.rows.push_back(study::cells_of(texts));
  }
  return table;
}

// Each step of a schedule begins "at T:", the time of its decision: its mark
// is the bar running from then, and that process's row.
json schedule_mark(const Explained& e, const std::string& step, const Table& processes) {
  const long long time = std::strtoll(step.c_str() + 3, nullptr, 10);
  const study::Timeline filled = study::with_idle_gaps(*e.timeline);
  json mark = json::object();
  for (std::size_t k = 0; k < filled.size(); k++) {
    if (filled[k].start > time || time >= filled[k].end) continue;
    mark["bar"] = k;
    for (std::size_t r = 0; r < processes.rows.size(); r++)
      if (filled[k].process && processes.rows[r][0].text == *filled[k].process)
        mark.update({{"table", 0}, {"row", r}});
  }
  return mark;
}

json page_form(const Explained& e) {
  json form = study::explained_json(e);
  std::vector<Table> tables;
  if (e.paging) tables.push_back(study::frame_table_of(*e.paging));
  if (e.timeline && e.detail_key == "schedule") tables.push_back(processes_table(e.detail));
  tables.insert(tables.end(), e.tables.begin(), e.tables.end());
  json marks = json::array();
  for (std::size_t i = 0; i < e.steps.size(); i++) {
    if (e.paging)
      marks.push_back({{"column", i + 1}});
    else if (e.timeline && e.steps[i].rfind("at ", 0) == 0)
      marks.push_back(schedule_mark(e, e.steps[i], tables[0]));
    else if (e.detail_key == "safety" && tables.size() > 1)
      marks.push_back({{"table", 1}, {"row", i}});
    else
      marks.push_back(json::object());
  }
  const std::string title = "How " + e.program + " ran";
  form["svg"] = e.timeline && !e.timeline->empty() ? json(study::gantt_svg(*e.timeline, title))
                : e.paging                         ? json(study::frame_table_svg(*e.paging, title))
                                                   : json(nullptr);
  form["tables"] = json::array();
  for (const Table& table : tables) form["tables"].push_back(table_json(table));
  form["figures"] = e.figures;
  form["marks"] = marks;
  return form;
}

json files(const json& request) {
  return {{"files", study::files_to_read(facts_of(request))}};
}

json run(const json& request) {
  const std::optional<Explained> explained = study::explain_run(facts_of(request));
  return explained ? page_form(*explained) : json(nullptr);
}

}  // namespace

void add_calls(StudyCalls& calls) {
  calls["explain.files"] = files;
  calls["explain.run"] = run;
}

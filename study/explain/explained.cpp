// explained.cpp: the three forms of an explanation.
#include "study/explain/explained.h"

#include "study/render/frame_table.h"
#include "study/render/gantt.h"
#include "study/render/json.h"
#include "study/render/svg_charts.h"
#include "study/render/text_width.h"

namespace study {

namespace {

// Each line under the heading, indented and wrapped within 80 columns; a
// line's own line breaks start indented continuation lines.
std::string section(const std::string& heading, const std::vector<std::string>& lines,
                    const std::string& bullet) {
  // Without lines the heading is left out too, so callers can pass empty lists freely.
  if (lines.empty()) return "";
  std::string text = "\n" + heading + "\n";
  const std::string indent = "    ";
  for (const std::string& line : lines) {
    std::string first = "  " + bullet;
    std::size_t start = 0;
    // The test is <= so that an empty line still gets one turn. For "ab\ncd" the pieces are 0 to 2
    // and 3 to 5; start then becomes 6, past the size of 5, which ends the loop.
    while (start <= line.size()) {
      std::size_t end = line.find('\n', start);
      if (end == std::string::npos) end = line.size();
      // The text gets 78 - 4 = 74 columns, and the indent brings it to 78. The line feeds are
      // split off before printable() is applied, so it works on one line's text at a time.
      for (const std::string& part : wrapped(printable(line.substr(start, end - start)),
                                             78 - static_cast<int>(indent.size()))) {
        text += (first.empty() ? indent : first) + part + "\n";
        // Cleared after the first piece and set again only for the next entry, so a bullet appears
        // once even when the entry wraps or has line breaks of its own.
        first.clear();
      }
      start = end + 1;
    }
  }
  return text;
}

}  // namespace

// The parts are independent: a chart, a frame table and tables are all printed if present, where
// explained_svg picks one.
std::string explained_text(const Explained& e, const ChartStyle& style) {
  std::string text = "How " + e.program + " ran\n";
  if (e.stopped) text += "The run stopped early: " + *e.stopped + "\n";
  if (e.timeline && !e.timeline->empty()) text += "\n" + gantt_chart(*e.timeline, style);
  if (e.paging && !e.paging->steps.empty()) text += "\n" + frame_table(*e.paging, style);
  for (const Table& table : e.tables) text += "\n" + text_table(table);
  text += section(e.stopped ? "What it had read" : "What happened", e.steps, "");
  text += section("How the figures come about", e.figures, "");
  text += section("Notes", e.notes, "- ");
  return text;
}

nlohmann::json explained_json(const Explained& e) {
  nlohmann::json json{{"program", e.program}, {"steps", steps_json(e.steps)}, {"notes", e.notes}};
  // An explanation without a key has no detail to give; without this test it would be stored under
  // an empty name.
  if (!e.detail_key.empty()) json[e.detail_key] = e.detail;
  if (e.stopped) json["stopped"] = *e.stopped;
  return json;
}

std::string explained_svg(const Explained& e) {
  std::string title = "How " + e.program + " ran";
  if (e.timeline && !e.timeline->empty()) return gantt_svg(*e.timeline, title);
  // A paging run is drawn here even with no steps, while the text form skips it; an empty timeline
  // is passed over in both.
  if (e.paging) return frame_table_svg(*e.paging, title);
  if (!e.tables.empty()) return tables_svg(e.tables, title);
  // With nothing else to draw, the steps become a table of one column, so there is still a
  // picture.
  Table steps{"", {"step"}, {}};
  for (const std::string& step : e.steps) steps.rows.push_back({TableCell{step}});
  return tables_svg({steps}, title);
}

}  // namespace study

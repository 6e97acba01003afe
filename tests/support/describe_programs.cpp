// describe_programs: the sixteen programs' descriptions as JSON on standard
// output, for the end-to-end tests that drive the programs by them; with
// "figures PROGRAM", the figures found in the program's output read from
// standard input, as the grader finds them.
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "study/programs/description.h"
#include "study/programs/figures.h"

namespace {

// Turns the program descriptions into JSON: by default one array with an object per program, its
// dialogue nested as deep as its repeats and its figures beside it. With "figures" and a program
// name, it looks the description up, reads standard input to its end and writes what find_figures
// makes of that text. The kind names are part of the output format, so changing one changes what
// readers must match.
const char* kind_name(study::ValueKind kind) {
  switch (kind) {
    case study::ValueKind::word:
      return "word";
    case study::ValueKind::forgiving_number:
      return "forgiving number";
    // Goes to the return after the switch; with no default, a compiler's switch warning can still
    // point at an enumerator without a case.
    case study::ValueKind::number:
      break;
  }
  return "number";
}

const char* figure_kind(study::FigureKind kind) {
  switch (kind) {
    case study::FigureKind::decimal:
      return "decimal";
    case study::FigureKind::phrase:
      return "phrase";
    case study::FigureKind::row_end:
      return "row end";
    case study::FigureKind::box_row:
      return "box row";
    case study::FigureKind::whole:
      break;
  }
  return "whole";
}

nlohmann::json steps_json(const std::vector<study::Step>& steps) {
  // Made an array at once: a default json is null, and an empty list would be written so instead
  // of as [].
  nlohmann::json list = nlohmann::json::array();
  for (const study::Step& step : steps) {
    const study::Field& f = step.field;
    // A repeat is written as a group, its inner steps by recursion, and other steps by their
    // field; the "repeat" key tells the two apart.
    list.push_back(step.repeat.empty() ? nlohmann::json{{"role", f.role},
                                                        {"label", f.label},
                                                        {"kind", kind_name(f.kind)},
                                                        {"low", f.low},
                                                        {"high", f.high},
                                                        {"zero_refused", f.zero_refused}}
                                       : nlohmann::json{{"repeat", step.repeat},
                                                        {"count", step.count},
                                                        {"steps", steps_json(step.steps)}});
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "figures") {
    const study::Description* description = study::description_of(argv[2]);
    // Decided before standard input is touched, so an unknown program ends without waiting for
    // input.
    if (!description) return 2;
    const std::string text(std::istreambuf_iterator<char>(std::cin), {});
    std::cout << nlohmann::json(study::find_figures(*description, text)).dump() << "\n";
    return 0;
  }
  nlohmann::json all = nlohmann::json::array();
  for (const study::Description& d : study::descriptions()) {
    nlohmann::json figures = nlohmann::json::array();
    for (const study::Figure& figure : d.figures)
      figures.push_back({{"name", figure.name},
                         {"kind", figure_kind(figure.kind)},
                         {"before", figure.before},
                         {"after", figure.after}});
    all.push_back({{"program", d.program},
                   {"group", d.group},
                   {"summary", d.summary},
                   {"engine", d.engine},
                   {"arguments", d.arguments},
                   {"dialogue", steps_json(d.dialogue)},
                   {"figures", figures}});
  }
  // Indented by one space per level, where the figures above go out on a single line.
  std::cout << all.dump(1) << "\n";
}

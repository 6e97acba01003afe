// describe_programs: the sixteen programs' descriptions as JSON on standard
// output, for the end-to-end tests that drive the programs by them.
#include <iostream>
#include <nlohmann/json.hpp>

#include "study/programs/description.h"

namespace {

const char* kind_name(study::ValueKind kind) {
  switch (kind) {
    case study::ValueKind::word:
      return "word";
    case study::ValueKind::forgiving_number:
      return "forgiving number";
    case study::ValueKind::number:
      break;
  }
  return "number";
}

nlohmann::json steps_json(const std::vector<study::Step>& steps) {
  nlohmann::json list = nlohmann::json::array();
  for (const study::Step& step : steps) {
    const study::Field& f = step.field;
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

int main() {
  nlohmann::json all = nlohmann::json::array();
  for (const study::Description& d : study::descriptions()) {
    nlohmann::json figures = nlohmann::json::array();
    for (const study::Figure& figure : d.figures)
      figures.push_back({{"name", figure.name}, {"pattern", figure.pattern}});
    all.push_back({{"program", d.program},
                   {"group", d.group},
                   {"summary", d.summary},
                   {"engine", d.engine},
                   {"arguments", d.arguments},
                   {"dialogue", steps_json(d.dialogue)},
                   {"figures", figures}});
  }
  std::cout << all.dump(1) << "\n";
}

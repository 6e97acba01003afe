// likely_mistake.cpp: a usual wrong rule named only where the student's
// cases agree on it: a figure that happens to match one rule on one case
// names nothing.
#include <algorithm>
#include <map>

#include "grading/grade/reports.h"

std::optional<LikelyMistake> name_likely_mistake(std::vector<Graded>& results) {
  std::map<std::string, int> shown;
  int failed = 0;
  for (const auto& graded : results) {
    failed += graded.verdict == Verdict::fail;
    for (const auto& rule : graded.rules_shown) shown[rule]++;
  }
  const auto best = std::max_element(
      shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (best == shown.end() || best->second < 2) return std::nullopt;
  for (const auto& [rule, cases] : shown)
    if (rule != best->first && cases == best->second) return std::nullopt;
  for (auto& graded : results)
    if (std::find(graded.rules_shown.begin(), graded.rules_shown.end(), best->first) !=
        graded.rules_shown.end())
      graded.report += "looks like: " + best->first + "\n";
  return LikelyMistake{best->first, best->second, failed};
}

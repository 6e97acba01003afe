// deadlock.cpp: safechk's dialogue and figures.
#include "study/programs/groups.h"

namespace study {

namespace {

// A matrix typed row by row: one row per process, one entry per class.
Step matrix(const std::string& rows, const std::string& role, const std::string& label) {
  return each(rows, "processes", {each(role + "s", "classes", {number(role, label)})});
}

}  // namespace

std::vector<Description> deadlock_descriptions() {
  return {
      {"safechk",
       "deadlock",
       "deadlock avoidance: is the state safe, process by process",
       "study/engines/deadlock/safety.cpp",
       {},
       {count("processes", "the number of processes", 15, false),
        count("classes", "the number of resource classes", 15, false),
        each("resource classes", "classes",
             {number("existing", "the instances in existence"),
              number("free", "the free instances")}),
        matrix("allocation rows", "allocation", "an allocation"),
        matrix("request rows", "request", "a request")},
       {{"satisfied", FigureKind::whole, {"process "}, " is satisfied"},
        {"verdict", FigureKind::phrase, {"processes are completed.", "Unsafe state occurs."}}}},
  };
}

}  // namespace study

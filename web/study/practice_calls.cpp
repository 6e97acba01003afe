// practice_calls.cpp: practice problems in the page, the same as the
// terminal's for the same topic, seed and student.
//   practice.problem {topic, seed, student, index} -> the problem
//   practice.check {topic, seed, student, index, answers: [text or null]}
//     -> the verdict of each answered cell, the mistake named, and the
//        explanation once every cell is answered, with "svg": its chart as
//        the answer key draws it (or null)
//   practice.key {topic, seed, student, index} -> the right values
//   practice.topics {} -> {"topics": [{"name", "summary"}, ...]}
// index counts from 1.
#include "practice/page_api.h"
#include "practice/topics.h"
#include "study/render/svg_charts.h"
#include "web/study/calls.h"

namespace {

using nlohmann::json;

struct Asked {
  std::string topic, seed, student;
  int index;
};

Asked asked(const json& request) {
  return {request.at("topic").get<std::string>(), request.value("seed", std::string("1")),
          request.value("student", std::string()), request.value("index", 1)};
}

json problem(const json& request) {
  const Asked a = asked(request);
  return json::parse(practice::problem_json(a.topic, a.seed, a.student, a.index));
}

// The chart of the problem's explanation, as the answer key (--key) draws it.
json chart(const Asked& a) {
  const practice::Topic* topic = practice::topic_named(a.topic);
  if (topic == nullptr) return nullptr;
  Random random(practice::problem_seed(a.seed, a.student, a.topic, a.index));
  const practice::Problem problem = topic->make(a.topic, random);
  if (problem.timeline) return study::gantt_svg(*problem.timeline, "Schedule");
  if (problem.paging) return study::frame_table_svg(*problem.paging, "Frames");
  return nullptr;
}

json check(const json& request) {
  const Asked a = asked(request);
  json checked = json::parse(
      practice::check_json(a.topic, a.seed, a.student, a.index, request.at("answers").dump()));
  if (checked.contains("explanation") && !checked["explanation"].is_null())
    checked["svg"] = chart(a);
  return checked;
}

json key(const json& request) {
  const Asked a = asked(request);
  return json::parse(practice::key_json(a.topic, a.seed, a.student, a.index));
}

json topics(const json&) {
  json list = json::array();
  for (const practice::Topic& topic : practice::topics())
    list.push_back({{"name", topic.name}, {"summary", topic.summary}});
  return {{"topics", list}};
}

}  // namespace

void add_calls(StudyCalls& calls) {
  calls["practice.problem"] = problem;
  calls["practice.check"] = check;
  calls["practice.key"] = key;
  calls["practice.topics"] = topics;
}

// topics.cpp: the list of topics and the derivation of each problem's seed.
#include "practice/topics.h"

#include "study/mistakes/answers.h"

namespace practice {

// Builds the topic table once, on the first call, and derives the random generator behind each
// problem from course seed, student, topic and index. topic_named hands out pointers into this
// vector; they stay valid because it is static and const, so it is never resized.
const std::vector<Topic>& topics() {
  static const std::vector<Topic> list = [] {
    std::vector<Topic> all;
    add_program_sched_topics(all);
    add_program_paging_topics(all);
    add_program_safety_topics(all);
    add_program_text_topics(all);
    add_program_copy_topics(all);
    add_program_directory_topics(all);
    add_sched_topics(all);
    add_paging_topics(all);
    add_disk_topics(all);
    add_deadlock_topics(all);
    add_translate_topics(all);
    add_alloc_topics(all);
    return all;
  }();
  return list;
}

const Topic* topic_named(const std::string& name) {
  for (const Topic& topic : topics())
    if (topic.name == name) return &topic;
  return nullptr;
}

// Each part is hashed with a separator after it, so "ab" + "c" and "a" + "bc"
// give different seeds.
std::uint64_t problem_seed(const std::string& course_seed, const std::string& student,
                           const std::string& topic, int index) {
  std::uint64_t hash = hash_text(course_seed + '\n');
  // Without a student the hash passes straight from the course to the topic; the "student " prefix
  // marks the extra part when there is one.
  if (!student.empty()) hash = hash_text("student " + student + '\n', hash);
  return hash_text(topic + '\n' + std::to_string(index) + '\n', hash);
}

std::vector<Problem> problem_set(const Topic& topic, const std::string& course_seed,
                                 const std::string& student, int count) {
  std::vector<Problem> problems;
  for (int index = 1; index <= count; index++) {
    // Each index gets a generator of its own, so problem 3 starts from the same seed whether count
    // is 3 or 30.
    Random random(problem_seed(course_seed, student, topic.name, index));
    problems.push_back(topic.make(topic.name, random));
  }
  return problems;
}

std::string question_of(const Cell& cell) {
  return cell.row + ", " + cell.column + answer_form(cell) + "?";
}

}  // namespace practice

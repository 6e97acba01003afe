// topics.h: what a student can practise, and the problems of a topic drawn
// from a seed: the same problems on every machine, in the terminal and in
// the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "study/mistakes/problem.h"
#include "study/random.h"

namespace practice {

struct Topic {
  std::string name;     // "sched:rr", "paging:lru", "turnque"
  std::string summary;  // what --list shows
  Problem (*make)(const std::string& name, Random& random);
};

const std::vector<Topic>& topics();

// The question that asks for a cell, on one line.
std::string question_of(const Cell& cell);
const Topic* topic_named(const std::string& name);

// The seed of problem `index` (from 1) of a topic: from the course's seed
// alone, or from it and a student's id, so every student has problems of
// their own and the instructor can make them again.
std::uint64_t problem_seed(const std::string& course_seed, const std::string& student,
                           const std::string& topic, int index);

// Problems 1 to count of a topic.
std::vector<Problem> problem_set(const Topic& topic, const std::string& course_seed,
                                 const std::string& student, int count);

// Each family's topics (topic_*.cpp).
void add_program_sched_topics(std::vector<Topic>& list);
void add_program_paging_topics(std::vector<Topic>& list);
void add_program_safety_topics(std::vector<Topic>& list);
void add_program_text_topics(std::vector<Topic>& list);
void add_program_copy_topics(std::vector<Topic>& list);
void add_program_directory_topics(std::vector<Topic>& list);
void add_sched_topics(std::vector<Topic>& list);
void add_paging_topics(std::vector<Topic>& list);
void add_disk_topics(std::vector<Topic>& list);
void add_deadlock_topics(std::vector<Topic>& list);
void add_translate_topics(std::vector<Topic>& list);
void add_alloc_topics(std::vector<Topic>& list);

}  // namespace practice

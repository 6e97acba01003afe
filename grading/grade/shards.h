// shards.h: a class too big for one machine, graded in N shares that any
// batch engine can run, and the parts joined again.
//
// A student's share is a hash of their id, so every shard of every machine
// agrees on it. A part is the class JSON of its share, with where the share
// and each of its students stand in the whole class, so that merging the N
// parts gives exactly what grading the class at once gives.
#pragma once

#include <string>
#include <vector>

#include "grading/grade/reports.h"

struct Shard {
  int index = 1, count = 1;  // the share "index/count", 1 <= index <= count
};

// "K/N"; throws std::runtime_error with the rule.
Shard parse_shard(const std::string& text);
bool in_shard(const std::string& id, const Shard& shard);

// A part's JSON: the share's students, each with its place in the whole
// class of "class_size" students.
// The part also keeps when the autograder shows the cases ("visibility").
std::string part_json(const std::string& suite_name, const std::string& visibility,
                      const std::vector<StudentResult>& share, const Shard& shard,
                      std::size_t class_size);

struct Merged {
  std::string suite_name, visibility;
  std::vector<StudentResult> students;  // in the whole class's order
};
// Reads and joins parts; throws std::runtime_error naming a part that does
// not read as one, or the shards missing, repeated or from other runs.
Merged merge_parts(const std::vector<std::string>& files);

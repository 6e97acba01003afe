// sheet_html.h: a printable worksheet of problems with blank tables, and its
// answer key with the charts and steps of the explanations. Each is one HTML
// file with nothing to fetch, so it prints and opens offline.
#pragma once

#include <string>
#include <vector>

#include "study/mistakes/problem.h"

namespace practice {

// What heads a sheet and its key: the topic, the student (empty for a
// class's shared set) and the sheet's id.
struct SheetHeading {
  std::string topic;
  std::string student;
  std::string id;
};

// The id a sheet and its key both show, so they can be matched: a digest of
// the problems as the sheet states them and of the student, so it tells
// nothing the sheet does not already show (the seed least of all).
std::string sheet_id(const std::vector<Problem>& problems, const std::string& student);

std::string worksheet_html(const std::vector<Problem>& problems, const SheetHeading& heading);
std::string key_html(const std::vector<Problem>& problems, const SheetHeading& heading);

}  // namespace practice

// groups.h: each group's descriptions, in the order the front door lists
// them; one file per folder of programs.
#pragma once

#include "study/programs/description.h"

namespace study {

std::vector<Description> sched_descriptions();
std::vector<Description> paging_descriptions();
std::vector<Description> deadlock_descriptions();
std::vector<Description> fileutil_descriptions();
std::vector<Description> dirview_descriptions();

}  // namespace study

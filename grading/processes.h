// processes.h: a limit on the user's processes while cases run, and the
// clean-up of what escaped a case's process group.
#pragma once

// The user's tasks now (threads count) and room for "jobs" cases; 0 for root,
// for whom the limit is not enforced.
long process_limit(int jobs);

// This process is the reaper of its orphaned descendants: kills and reaps
// every child left, and the children they leave in turn.
void kill_strays();

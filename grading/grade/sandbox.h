// sandbox.h: the bwrap command line a case runs under, and its trial.
//
// Inside: an unprivileged user in a user namespace of its own (root's grader
// starts it as "nobody", so the process limit binds), no capabilities,
// no_new_privs, new pid, network, ipc, uts and cgroup namespaces with a /proc
// of their own, a new session, and death with the grader. Visible: the system
// directories read-only, a fresh /tmp and HOME, PROGRAM's directory
// read-only, and the case's working directory, the only writable place. The
// suite and osdemo itself (its programs, tools, front door, the clone and its
// build) are covered where they would show.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "grading/casework/casefiles.h"

struct Sandbox {
  std::string bwrap;                                 // empty: no sandbox
  std::vector<fs::path> shown;                       // system directories, read-only
  std::vector<std::pair<fs::path, fs::path>> links;  // /bin -> usr/bin and the like
  std::vector<fs::path> hidden;                      // covered by an empty directory or file
  bool drop_to_user = false;  // the grader is root: the sandbox runs as "user"
  uid_t user = 0;
  gid_t group = 0;
};

// HOME inside the sandbox: an empty directory of its own.
inline const char* const sandbox_home = "/home/student";

// Finds bwrap and lays the sandbox out for grading against the suite in
// "suite". Throws std::runtime_error with one line.
Sandbox make_sandbox(const fs::path& suite);

// "command" under bwrap, working in "work"; the directory of command[0] (an
// absolute path) is shown read-only.
std::vector<std::string> sandboxed(const Sandbox& sandbox, const fs::path& work,
                                   const std::vector<std::string>& command);

// Gives "work" and what is in it to the sandbox's user (when root grades).
void hand_over(const Sandbox& sandbox, const fs::path& work);

// A trial run of /bin/true in the sandbox with "program"'s directory shown,
// so that one that cannot be made here is one clear error before the first
// case (std::runtime_error).
void try_sandbox(const Sandbox& sandbox, const fs::path& program);

// processes.cpp: what /proc says of the user's processes and of ours.
#include "processes.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The fields of /proc/PID/stat after the command's name, from the state on.
namespace {

std::vector<std::string> stat_fields(const fs::path& process) {
  std::ifstream file(process / "stat");
  std::string line;
  std::getline(file, line);
  const auto close = line.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::stringstream rest(line.substr(close + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

std::vector<pid_t> processes_in_proc() {
  std::vector<pid_t> pids;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (std::all_of(name.begin(), name.end(), [](char ch) { return std::isdigit(ch); }))
      pids.push_back(std::stoi(name));
  }
  return pids;
}

}  // namespace

// Limits a fork bomb: the user's tasks now (threads count), and room for the cases.
long process_limit(int jobs) {
  if (geteuid() == 0) return 0;  // not enforced for root
  long tasks = 0;
  for (pid_t pid : processes_in_proc()) {
    const fs::path process = "/proc/" + std::to_string(pid);
    struct stat info;
    if (stat(process.c_str(), &info) != 0 || info.st_uid != geteuid()) continue;
    const auto fields = stat_fields(process);
    tasks += fields.size() > 17 ? std::stol(fields[17]) : 1;  // num_threads
  }
  return tasks + 64L * jobs + 64;
}

// What a case's program left outside its group comes to us, its reaper:
// killed and reaped once every case is done, and so are its own children,
// which come to us in turn. A few seconds at most.
void kill_strays() {
  for (int round = 0; round < 500; round++) {
    for (pid_t pid : processes_in_proc()) {
      const auto fields = stat_fields("/proc/" + std::to_string(pid));
      if (fields.size() > 1 && std::stol(fields[1]) == getpid()) kill(pid, SIGKILL);
    }
    pid_t reaped;
    while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
    }
    if (reaped < 0) return;  // no child left
    usleep(10000);
  }
}

// processes.cpp: what /proc says of processes, read without allocating.
#include "grading/casework/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct Stat {
  char state = 0;
  pid_t parent = 0;
  pid_t session = 0;
  long threads = 0;
};

// A number at "text", moving past it; -1 when there is none.
long number_at(const char*& text, const char* end) {
  while (text < end && *text == ' ') text++;
  if (text == end || *text < '0' || *text > '9') return -1;
  long value = 0;
  for (; text < end && *text >= '0' && *text <= '9'; text++) value = value * 10 + (*text - '0');
  return value;
}

void skip_field(const char*& text, const char* end) {
  while (text < end && *text == ' ') text++;
  while (text < end && *text != ' ') text++;
}

// /proc/PID/stat: "pid (name) state parent group session ... threads (20th)".
// The name may hold anything, so the fields are counted from its last ')'.
bool read_stat(int proc, const char* pid, Stat& out, uid_t* owner = nullptr) {
  char path[32];
  int length = 0;
  while (pid[length] != '\0' && length < 20) path[length] = pid[length], length++;
  const char tail[] = "/stat";
  for (char ch : tail) path[length++] = ch;
  const int file = openat(proc, path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  if (owner != nullptr) {
    struct stat info;
    if (fstat(file, &info) != 0) {
      close(file);
      return false;
    }
    *owner = info.st_uid;
  }
  char text[1024];
  const ssize_t got = read(file, text, sizeof text);
  close(file);
  if (got <= 0) return false;
  const char* end = text + got;
  const char* at = end;
  while (at > text && at[-1] != ')') at--;
  if (at == text) return false;
  while (at < end && *at == ' ') at++;
  if (at < end) out.state = *at;
  skip_field(at, end);
  out.parent = static_cast<pid_t>(number_at(at, end));
  number_at(at, end);  // the process group
  out.session = static_cast<pid_t>(number_at(at, end));
  for (int field = 7; field < 20; field++) skip_field(at, end);
  out.threads = number_at(at, end);
  return out.parent >= 0;
}

bool is_number(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; name++)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// Calls each(pid, stat, owner) for every process in /proc.
template <typename Each>
void for_each_process(Each each) {
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return;
  alignas(8) char entries[8192];
  for (;;) {
    const long got = syscall(SYS_getdents64, proc, entries, sizeof entries);
    if (got <= 0) break;
    for (long offset = 0; offset < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(entries + offset);
      offset += entry->d_reclen;
      Stat stat;
      uid_t owner = 0;
      if (is_number(entry->d_name) && read_stat(proc, entry->d_name, stat, &owner)) {
        const char* name = entry->d_name;
        each(static_cast<pid_t>(number_at(name, name + 20)), stat, owner);
      }
    }
  }
  close(proc);
}

void pause_briefly() {
  const timespec millisecond{0, 1000000};
  nanosleep(&millisecond, nullptr);
}

// "pid" in decimal, into "text" (room for 16).
void decimal(pid_t pid, char* text) {
  char reversed[16];
  int length = 0;
  for (pid_t rest = pid; rest > 0 && length < 15; rest /= 10)
    reversed[length++] = static_cast<char>('0' + rest % 10);
  for (int i = 0; i < length; i++) text[i] = reversed[length - 1 - i];
  text[length] = '\0';
}

// The process id given out last, from /proc; -1 when it cannot be read.
pid_t last_pid() {
  const int file = open("/proc/sys/kernel/ns_last_pid", O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  char text[24];
  const ssize_t got = read(file, text, sizeof text);
  close(file);
  const char* at = text;
  return got > 0 ? static_cast<pid_t>(number_at(at, text + got)) : -1;
}

// The processes being killed, whose children are killed as soon as seen.
struct Doomed {
  pid_t pids[512] = {};
  int next = 0;
  void add(pid_t pid) {
    kill(pid, SIGKILL);
    pids[next] = pid;
    next = (next + 1) % 512;
  }
  bool holds(pid_t pid) const {
    for (pid_t each : pids)
      if (each == pid && pid != 0) return true;
    return false;
  }
};

// Kills every process given an id after "seen" up to "newest" whose parent
// is this process or one being killed.
void kill_new_descendants(pid_t seen, pid_t newest, Doomed& doomed) {
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return;
  const pid_t self = getpid();
  for (pid_t pid = seen + 1; pid <= newest; pid++) {
    char name[16];
    decimal(pid, name);
    Stat stat;
    if (read_stat(proc, name, stat) && (stat.parent == self || doomed.holds(stat.parent)))
      doomed.add(pid);
  }
  close(proc);
}

void kill_all_children(Doomed& doomed) {
  const pid_t self = getpid();
  for_each_process([&](pid_t pid, const Stat& stat, uid_t) {
    if (stat.parent == self) doomed.add(pid);
  });
}

}  // namespace

void kill_children_until_none() {
  Doomed doomed;
  pid_t seen = last_pid();
  kill_all_children(doomed);
  for (;;) {
    pid_t reaped;
    while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
    }
    if (reaped < 0 && errno == ECHILD) return;
    // A process that forks as fast as it can is outrun by a scan of all of
    // /proc: the ids given out since the last look are looked at first.
    const pid_t newest = last_pid();
    if (newest > seen && seen >= 0) {
      kill_new_descendants(seen, newest, doomed);
    } else {
      kill_all_children(doomed);
      pause_briefly();
    }
    seen = newest;
  }
}

bool kill_orphans(const std::function<bool(pid_t)>& is_run) {
  const pid_t self = getpid();
  bool found = false;
  for_each_process([&](pid_t pid, const Stat& stat, uid_t) {
    if (stat.parent != self || stat.state == 'Z' || is_run(pid)) return;
    kill(pid, SIGKILL);
    found = true;
  });
  return found;
}

void kill_session(pid_t session) {
  for_each_process([&](pid_t pid, const Stat& stat, uid_t) {
    if (stat.session == session) kill(pid, SIGKILL);
  });
}

long process_limit(uid_t user, int jobs) {
  long tasks = 0;
  for_each_process([&](pid_t, const Stat& stat, uid_t owner) {
    if (owner == user) tasks += stat.threads > 0 ? stat.threads : 1;
  });
  return tasks + 64L * jobs + 64;
}

// sandbox.cpp: what the sandbox shows and hides, and its command line.
#include "grading/grade/sandbox.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "grading/casework/run.h"
#include "grading/grade/compare.h"

namespace {

const char* const system_directories[] = {"/usr", "/etc", "/opt"};
const char* const usual_links[] = {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

fs::path real(const fs::path& path) {
  std::error_code error;
  const auto found = fs::canonical(path, error);
  return error ? fs::path() : found;
}

bool inside(const fs::path& path, const fs::path& directory) {
  auto [end, _] = std::mismatch(directory.begin(), directory.end(), path.begin(), path.end());
  return end == directory.end();
}

// The source directory a CMake build directory was made from.
fs::path source_of_build(const fs::path& build) {
  std::ifstream cache(build / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.starts_with(key)) return line.substr(key.size());
  return {};
}

// osdemo wherever it lies: the directory of its programs and tools (this
// one's), the front door beside it or on PATH, a clone built here, and the
// usual places of an installed osdemo, which may come while grading goes on.
std::vector<fs::path> osdemo_places() {
  const fs::path own = own_directory();
  std::vector<fs::path> places = {own, own.parent_path().parent_path() / "bin" / "osdemo"};
  for (const char* prefix : {"/usr", "/usr/local", OSDEMO_INSTALL_PREFIX}) {
    places.push_back(fs::path(prefix) / "bin" / "osdemo");
    places.push_back(fs::path(prefix) / OSDEMO_LIBEXECDIR);
  }
  if (fs::exists(own.parent_path() / "CMakeCache.txt")) {
    places.push_back(own.parent_path());
    places.push_back(source_of_build(own.parent_path()));
  }
  if (auto door = find_on_path("osdemo"); !door.empty()) {
    places.push_back(door);
    places.push_back(real(door).parent_path().parent_path() / "libexec" / "osdemo");
  }
  return places;
}

bool inside_any(const std::vector<fs::path>& places, const fs::path& path) {
  return std::any_of(places.begin(), places.end(), [&](const fs::path& place) {
    const fs::path found = real(place);
    return !found.empty() && inside(path, found);
  });
}

bool visible_inside(const Sandbox& sandbox, const fs::path& directory) {
  return inside_any(sandbox.shown, directory) && !inside_any(sandbox.hidden, directory);
}

void add(std::vector<std::string>& argv, std::initializer_list<std::string> words) {
  argv.insert(argv.end(), words);
}

// Whether the sandbox's user can reach "path" at all: when root hands the
// sandbox to another user, every directory on the way, and a directory
// itself, must let it search; a file must let it read. (Its group is not
// looked at: the test errs towards covering.)
bool reachable(const Sandbox& sandbox, const fs::path& path) {
  if (!sandbox.drop_to_user) return true;
  fs::path step;
  for (const auto& part : path) {
    step /= part;
    struct stat info;
    if (stat(step.c_str(), &info) != 0) return false;
    const bool own = info.st_uid == sandbox.user;
    const auto needed =
        S_ISDIR(info.st_mode) ? (own ? S_IXUSR : S_IXOTH) : (own ? S_IRUSR : S_IROTH);
    if ((info.st_mode & needed) == 0) return false;
  }
  return true;
}

// Covers each hidden place that is there now and "shows" with an empty
// directory or file; one the sandbox's user cannot reach needs none (and
// bwrap could not).
template <typename Shows>
void cover(std::vector<std::string>& argv, const Sandbox& sandbox, Shows shows) {
  for (const auto& place : sandbox.hidden) {
    const fs::path hidden = real(place);
    if (hidden.empty() || !shows(hidden) || !reachable(sandbox, hidden)) continue;
    if (fs::is_directory(hidden))
      add(argv, {"--tmpfs", hidden});
    else
      add(argv, {"--ro-bind", "/dev/null", hidden});
  }
}

}  // namespace

Sandbox make_sandbox(const fs::path& suite) {
  Sandbox sandbox;
  sandbox.bwrap = find_on_path("bwrap");
  if (sandbox.bwrap.empty())
    throw std::runtime_error(
        "the sandbox needs bwrap (Debian package bubblewrap), which is not installed; "
        "--no-sandbox grades without it");
  for (const char* directory : system_directories)
    if (fs::is_directory(directory)) sandbox.shown.push_back(directory);
  for (const char* link : usual_links) {
    std::error_code error;
    if (fs::is_symlink(link, error))
      sandbox.links.emplace_back(link, fs::read_symlink(link, error));
    else if (fs::is_directory(link, error))
      sandbox.shown.push_back(link);
  }
  auto places = osdemo_places();
  places.push_back(suite);
  for (const auto& place : places) sandbox.hidden.push_back(fs::absolute(place));
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    sandbox.drop_to_user = true;
    sandbox.user = nobody ? nobody->pw_uid : 65534;
    sandbox.group = nobody ? nobody->pw_gid : 65534;
  }
  return sandbox;
}

std::vector<std::string> sandboxed(const Sandbox& sandbox, const fs::path& work,
                                   const std::vector<std::string>& command) {
  std::vector<std::string> argv = {sandbox.bwrap};
  add(argv, {"--unshare-user", "--unshare-ipc", "--unshare-pid", "--unshare-net", "--unshare-uts",
             "--unshare-cgroup", "--uid", "65534", "--gid", "65534", "--cap-drop", "ALL",
             "--die-with-parent", "--new-session"});
  for (const auto& shown : sandbox.shown) add(argv, {"--ro-bind", shown, shown});
  for (const auto& [link, target] : sandbox.links) add(argv, {"--symlink", target, link});
  add(argv, {"--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp", "--tmpfs", sandbox_home});
  cover(argv, sandbox, [&](const fs::path& place) { return inside_any(sandbox.shown, place); });
  // The program by its real path, its directory shown unless it is already,
  // and what of the suite or osdemo lies within it covered again.
  const fs::path program = real(command.at(0));
  const fs::path directory = program.parent_path();
  if (!visible_inside(sandbox, directory)) {
    add(argv, {"--ro-bind", directory, directory});
    cover(argv, sandbox,
          [&](const fs::path& place) { return place != directory && inside(place, directory); });
  }
  add(argv, {"--bind", work, work, "--chdir", work, "--remount-ro", "/", "--", program});
  argv.insert(argv.end(), command.begin() + 1, command.end());
  return argv;
}

void hand_over(const Sandbox& sandbox, const fs::path& work) {
  if (!sandbox.drop_to_user) return;
  if (chown(work.c_str(), sandbox.user, sandbox.group) != 0)
    throw std::runtime_error("cannot give " + work.string() + " to the sandbox's user");
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(work, error))
    if (lchown(entry.path().c_str(), sandbox.user, sandbox.group) != 0)
      throw std::runtime_error("cannot give " + entry.path().string() + " to the sandbox's user");
}

void try_sandbox(const Sandbox& sandbox, const fs::path& program) {
  TemporaryDirectory work("osdemo-grade");
  hand_over(sandbox, work.path());
  Run trial;
  // The program is looked at as the cases will see it: its user must be
  // able to reach and run it.
  trial.argv = sandboxed(sandbox, work.path(),
                         program.empty() ? std::vector<std::string>{"/bin/true"}
                                         : std::vector<std::string>{program.string()});
  if (!program.empty()) {
    trial.argv.back() = "-x";
    trial.argv.insert(trial.argv.end() - 1, "/usr/bin/test");
    trial.argv.push_back(real(program));
  }
  trial.environment = case_environment(sandbox_home, {});
  trial.directory = work.path().string();
  trial.input = "/dev/null";
  trial.limits.seconds = 10;
  trial.limits.memory = 0;
  trial.sandboxed = true;
  trial.drop_to_user = sandbox.drop_to_user;
  trial.user = sandbox.user;
  trial.group = sandbox.group;
  Outcome outcome;
  try {
    outcome = run(trial);
  } catch (const std::exception& failure) {
    throw std::runtime_error(std::string("the sandbox cannot start: ") + failure.what() +
                             " (--no-sandbox grades without it)");
  }
  if (outcome.end == Outcome::End::exited && outcome.status == 1 && outcome.errors.empty())
    throw std::runtime_error(program.string() + ": the sandbox's user " +
                             (sandbox.drop_to_user ? "nobody " : "") +
                             "cannot run it (its directories must let others in, or use "
                             "--no-sandbox)");
  if (outcome.end != Outcome::End::exited || outcome.status != 0) {
    const std::string reason = outcome.errors.substr(0, outcome.errors.find('\n'));
    throw std::runtime_error("bwrap cannot make a sandbox here" +
                             (reason.empty() ? "" : ": " + visible(reason)) +
                             " (--no-sandbox grades without it)");
  }
}

// casefiles.cpp: files, temporary directories and environments of cases.
#include "grading/casework/casefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "grading/casework/remove_tree.h"

std::string read_file(const fs::path& path) {
  // Never through a link, never waiting on a pipe: only a regular file is read.
  const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  // The order matters: fstat needs an open descriptor, and info is filled only once fstat
  // succeeds.
  if (file < 0 || fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    // The reason is taken before close, which may change errno. With O_NOFOLLOW, a link as the
    // last path component fails with ELOOP.
    const std::string why = file < 0 && errno == ELOOP ? "a symbolic link"
                            : file < 0                 ? std::strerror(errno)
                                                       : "not a regular file";
    if (file >= 0) close(file);
    throw std::runtime_error("cannot read " + path.string() + ": " + why);
  }
  std::string bytes;
  char block[65536];
  // Declared outside the loop because its last value tells the end of the file (0) from a failed
  // read (-1).
  ssize_t got;
  while ((got = read(file, block, sizeof block)) > 0) bytes.append(block, got);
  close(file);
  if (got < 0)
    throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
  return bytes;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then still sets the stream's state.
  // That state persists, and the one test below covers opening, writing and closing.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

TemporaryDirectory::TemporaryDirectory(const std::string& stem) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + ".XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards. If it fails,
  // the constructor throws and the destructor never runs.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory " + pattern + ": " +
                             std::strerror(errno));
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  remove_tree(path_);
}

// A name in a case's directory: relative, and never up out of it.
bool stays_inside(const std::string& name) {
  const fs::path path(name);
  if (name.empty() || path.is_absolute()) return false;
  // Components are compared as text, without resolving them: "a/../b" is refused although it leads
  // back inside, while "..a" passes.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

std::vector<Link> read_links(const fs::path& file) {
  std::vector<Link> links;
  // symlink_status does not follow links, so a dangling link at this path counts as present and
  // read_file refuses it, instead of it passing for an absent list.
  if (!fs::exists(fs::symlink_status(file))) return links;
  std::stringstream lines(read_file(file));
  // Fields are split at whitespace, so neither a name nor a target can contain a space.
  for (std::string kind, name, target; lines >> kind >> name >> target;) {
    if (kind != "symlink" && kind != "hardlink")
      throw std::runtime_error(file.string() + ": \"" + kind + "\" is not a kind of link");
    if (!stays_inside(name) || !stays_inside(target))
      throw std::runtime_error(file.string() + ": " + kind + " " + name + " " + target +
                               " leads out of the case's directory");
    links.push_back({name, target, kind == "symlink"});
  }
  return links;
}

// Writes the format read_links parses, one link a line.
std::string links_text(const std::vector<Link>& links) {
  std::string text;
  for (const auto& link : links)
    text += (link.symbolic ? "symlink " : "hardlink ") + link.name + " " + link.target + "\n";
  return text;
}

// The order of the list counts: a hard link needs its target to exist already, as a file put there
// before or a link made earlier in the list. A symbolic link just stores its target text, which is
// resolved from the link's own directory and may name nothing yet. A name already taken makes
// either call throw.
void make_links(const fs::path& directory, const std::vector<Link>& links) {
  for (const auto& link : links) {
    if (link.symbolic)
      fs::create_symlink(link.target, directory / link.name);
    else
      fs::create_hard_link(directory / link.target, directory / link.name);
  }
}

// Nothing is inherited from the calling process; a variable reaches the case only through extra.
std::vector<std::string> case_environment(const fs::path& home,
                                          const std::map<std::string, std::string>& extra) {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C", "HOME=" + home.string()};
  for (const auto& [name, value] : extra) environment.push_back(name + "=" + value);
  return environment;
}

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    // An empty entry in PATH means the current directory, as in a shell.
    const fs::path candidate = fs::path(directory.empty() ? "." : directory) / name;
    std::error_code error;
    // The error_code overload returns false where a directory cannot be searched, instead of
    // throwing. The file type is tested as well because directories usually pass X_OK too.
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
      return fs::absolute(candidate, error).string();
  }
  return "";
}

fs::path own_directory() {
  // The kernel's link names the running executable whatever the working directory or argv[0].
  return fs::read_symlink("/proc/self/exe").parent_path();
}

std::map<std::string, std::string> files_after_run(
    const fs::path& directory, const std::map<std::string, std::string>& environment) {
  std::string screen;
  // A value of "png:out.png" leaves "out.png" to be skipped below; with any other value screen
  // stays empty and matches no entry.
  if (auto found = environment.find("OSDEMO_SCREEN");
      found != environment.end() && found->second.starts_with("png:"))
    screen = found->second.substr(4);
  std::map<std::string, std::string> written;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // is_regular_file follows links, so links need their own test. Subdirectories are skipped and
    // not searched.
    if (entry.is_symlink() || !entry.is_regular_file() || name == screen) continue;
    written[name] = read_file(entry.path());
  }
  return written;
}

// casefiles.h: what osdemo-cases and osdemo-grade share: files, temporary
// working directories and the environment a case runs in.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Both throw std::runtime_error naming the file.
std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes);

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& stem);
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A name a case's working directory holds besides its files: a symbolic
// link to "target", or a second name (a hard link) of the file "target".
// A case lists them in its file "links", one a line: "symlink NAME TARGET"
// or "hardlink NAME TARGET".
struct Link {
  std::string name, target;
  bool symbolic;
};
std::vector<Link> read_links(const fs::path& file);  // none when there is no such file
std::string links_text(const std::vector<Link>& links);
void make_links(const fs::path& directory, const std::vector<Link>& links);

// A small clean environment: PATH=/usr/bin:/bin, LANG=C, HOME the working
// directory, and the suite's own variables.
std::vector<std::string> case_environment(const fs::path& home,
                                          const std::map<std::string, std::string>& extra);

// A name looked for on PATH as a shell would, absolute; empty when it is
// not found. Directories that cannot be searched are skipped.
std::string find_on_path(const std::string& name);

// The directory holding this executable, where osdemo's programs are too.
fs::path own_directory();

// Every file a run leaves in "directory", by name: what it wrote and the
// inputs it had to leave as they were. The screen image and symbolic links
// are not among them.
std::map<std::string, std::string> files_after_run(
    const fs::path& directory, const std::map<std::string, std::string>& environment);

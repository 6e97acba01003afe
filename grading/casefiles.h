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

// A small clean environment: PATH=/usr/bin:/bin, LANG=C, HOME the working
// directory, and the suite's own variables.
std::vector<std::string> case_environment(const fs::path& home,
                                          const std::map<std::string, std::string>& extra);

// The directory holding this executable, where osdemo's programs are too.
fs::path own_directory();

// The files a run leaves in "directory" that differ from those in "given"
// (new or changed), by name; the screen image is not among them.
std::map<std::string, std::string> written_files(
    const fs::path& directory, const fs::path& given,
    const std::map<std::string, std::string>& environment);

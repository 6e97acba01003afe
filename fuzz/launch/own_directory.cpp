// own_directory.cpp: linked into the fuzz builds of texttaly and dupask, whose
// answers name the files they read and write.
//  - Before main and again as each run ends, every file in the directory is
//    removed and the files a dialogue may name are written afresh, so each run
//    starts alike however the last one copied (under AFL++'s forkserver the
//    constructor runs once, before the forks; the ending runs in every run).
//  - Before main the program is shut into the directory it runs in (chroot,
//    as root; or in a user namespace of its own): a name the fuzzer makes up,
//    absolute or with "..", can only ever reach a file of that directory.
// A program that cannot be shut in does not run (status 70).
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

void stop(const char* what) {
  std::perror(what);
  std::_Exit(70);
}

void fresh_files() {
  // Names first, then the removals: a directory changed while it is read
  // may skip entries, and what is skipped would pile up run after run.
  std::vector<std::string> left;
  if (DIR* directory = opendir(".")) {
    while (dirent* entry = readdir(directory))
      if (entry->d_type == DT_REG) left.emplace_back(entry->d_name);
    closedir(directory);
  }
  for (const std::string& name : left) unlink(name.c_str());
  static const char text[] = "one two three\r\nfour five\r\n\r\nsix\x1a seven\r\n";
  for (const char* name : {"in.txt", "src", "sample.txt", "docs/examples/sample.txt"}) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file || std::fwrite(text, 1, sizeof text - 1, file) != sizeof text - 1 ||
        std::fclose(file) != 0)
      stop(name);
  }
}

__attribute__((destructor)) void fresh_files_for_the_next_run() {
  fresh_files();
}

__attribute__((constructor)) void own_directory() {
  fresh_files();
  if (geteuid() != 0 && unshare(CLONE_NEWUSER) != 0) stop("unshare");
  if (chroot(".") != 0) stop("chroot");
}

}  // namespace

// dirview.cpp: the directory diagrams' dialogues. They print no figures:
// what they show is drawn.
#include "study/programs/groups.h"

namespace study {

// Builds the three descriptions whose steps read_dialogue() walks in the order written here. Each
// count stands before the repetition that names it, because the reader looks only among values
// already read and throws when it finds none. In usercat the repetitions nest: the "files" count
// is read anew inside each directory, so with counts of 2 and 3 the first directory takes two
// names and the second three.
std::vector<Description> dirview_descriptions() {
  return {
      {"flatcat",
       "dirview",
       "single-level directory drawn as coloured cells and circles",
       "study/engines/dirview/directories.cpp",
       {},
       {forgiving_count("count", "the number of file names", 50),
        each("files", "count", {word("name", "a file name", 49)})},
       {}},
      {"usercat",
       "dirview",
       "two-level directory: each directory with its own files",
       "study/engines/dirview/directories.cpp",
       {},
       {forgiving_count("count", "the number of directories", 10),
        each("directories", "count",
             {word("directory", "a directory name", 9),
              forgiving_count("files", "the number of files", 10),
              each("files", "files", {word("name", "a file name", 9)})})},
       {}},
      {"roottree",
       "dirview",
       "rooted directory drawn as a tree",
       "study/engines/dirview/directories.cpp",
       {},
       {word("root", "the root directory name", 4), count("count", "the number of files", 5),
        each("files", "count", {word("name", "a file name", 19)})},
       {}},
  };
}

}  // namespace study

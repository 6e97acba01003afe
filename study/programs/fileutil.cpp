// fileutil.cpp: the file utilities' dialogues and figures.
#include "study/programs/groups.h"

namespace study {

// Builds three descriptions that differ in where the names come from and what is scanned for.
// dupargs has an empty dialogue, so reading it takes nothing from the source. Its phrases are
// matched left to right without overlap: "not success" is met at its "n" and skipped whole, so the
// "success" inside it is not found a second time.
std::vector<Description> fileutil_descriptions() {
  return {
      {"texttaly",
       "fileutil",
       "words, lines and letters of a text file",
       "study/engines/fileutil/text_files.cpp",
       {},
       {word("source", "the file name", 59)},
       {{"words", FigureKind::whole, {"number of words : "}},
        {"lines", FigureKind::whole, {"number of lines : "}},
        {"chars", FigureKind::whole, {"number of chars : "}}}},
      {"dupask",
       "fileutil",
       "copy a file, names asked for, every character written twice",
       "study/engines/fileutil/text_files.cpp",
       {},
       {word("source", "the source file name", 59),
        word("destination", "the destination file name", 59)},
       {}},
      {"dupargs",
       "fileutil",
       "copy a file named on the command line",
       "study/engines/fileutil/text_files.cpp",
       {"source", "destination"},
       {},
       {{"outcome",
         FigureKind::phrase,
         {"not success", "success", "invalid number of arguements "}}}},
  };
}

}  // namespace study

// explain.h: a run of one of the sixteen programs explained from the record
// of the values it scanned. Pure: no file system or process calls, so the
// browser edition can call it as it stands; the caller reads the files a run
// named (files_to_read) and passes their contents in.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "study/engines/fileutil/text_files.h"
#include "study/explain/explained.h"

namespace study {

struct RunFacts {
  std::string program;
  std::string record;             // the OSDEMO_SCANS text of the run
  std::vector<std::string> args;  // the command-line arguments after the name
  int status = 0;                 // the program's exit status
  // The files the run named, each read into a TextStreamReader (add() its
  // bytes as stored, in one piece or block by block); nothing where one could
  // not be read.
  std::map<std::string, std::optional<TextStreamReader>> files;
};

// The files whose contents an explanation needs (the file utilities' sources).
std::vector<std::string> files_to_read(const RunFacts& facts);

// Nothing when the run read no value at all: then there is nothing to explain.
std::optional<Explained> explain_run(const RunFacts& facts);

bool is_explained_program(const std::string& program);

}  // namespace study

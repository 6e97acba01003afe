// run_program.h: runs one of the programs as the front door would, with the
// record of its scanned values switched on, and gives back what it did.
#pragma once

#include <string>
#include <vector>

namespace study {

struct ProgramRun {
  int status = 0;               // as a shell reports it: 128 + N for signal N
  std::string record;           // the OSDEMO_SCANS text
  bool ended_mid_line = false;  // standard output's last byte was no line feed
};

// Standard input and error are the caller's; standard output too when it is
// a terminal, and otherwise passed through byte for byte, so the last byte
// is known. Throws std::runtime_error when the program cannot be started.
ProgramRun run_program(const std::string& path, const std::vector<std::string>& args);

}  // namespace study

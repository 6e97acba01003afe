// scan_record.h: the record of the values a program scans, for the study
// tools that explain a run: with OSDEMO_SCANS=PATH every answer read is
// written to PATH as one line, as it was taken, with what it was read for:
//   number the quantum: 4       a "%d" answer, the value stored
//   word a job name: P1         a "%s" answer
//   unread the number of files  a forgiving "%d" whose conversion failed (target unchanged)
//   stop MESSAGE                the run ended on bad input, with the message it gave
// Empty or unset: no record. Each line is written at once, so the record
// survives any ending of the program.
#pragma once

#include <optional>
#include <string>

// Writes the line to the record. The first opening or write that fails turns
// the record off and returns what to tell the user ("cannot write the record
// of scanned values to ..."); the console reports it as bad input.
std::optional<std::string> record_scanned(const std::string& line);

// programs.h: each program's explanation, reading the record in the order
// the program scans its values. Called only for a run that read all it needed.
#pragma once

#include "explain.h"
#include "record.h"

namespace study {

Explained explain_scheduler(const RunFacts& facts, ScanRecord& record);
Explained explain_paging(const RunFacts& facts, ScanRecord& record);
Explained explain_safety(const RunFacts& facts, ScanRecord& record);
Explained explain_text_file(const RunFacts& facts, ScanRecord& record);
Explained explain_directory(const RunFacts& facts, ScanRecord& record);

// Values the record must hold but does not: the run is explained as stopped.
struct RecordShort {};

// The next value, or RecordShort.
int need_number(ScanRecord& record);
std::string need_word(ScanRecord& record);

}  // namespace study

// programs.h: each program's explanation, reading the record in the order
// the program scans its values. Each stops reading, and returns before any
// engine runs, once the record runs short; the run is then explained as
// stopped.
#pragma once

#include "study/explain/explain.h"
#include "study/explain/record.h"

namespace study {

Explained explain_scheduler(const RunFacts& facts, ScanRecord& record);
Explained explain_paging(const RunFacts& facts, ScanRecord& record);
Explained explain_safety(const RunFacts& facts, ScanRecord& record);
Explained explain_text_file(const RunFacts& facts, ScanRecord& record);
Explained explain_directory(const RunFacts& facts, ScanRecord& record);

}  // namespace study

// programs.h: each group's explanation, on the answers its dialogue read
// (its description says which value is which) and the record they came from.
#pragma once

#include "study/explain/explain.h"
#include "study/explain/record.h"

namespace study {

Explained explain_scheduler(const RunFacts& facts, const ScanRecord& record,
                            const Answers& answers);
Explained explain_paging(const RunFacts& facts, const ScanRecord& record, const Answers& answers);
Explained explain_safety(const RunFacts& facts, const ScanRecord& record, const Answers& answers);
Explained explain_text_file(const RunFacts& facts, const ScanRecord& record,
                            const Answers& answers);
Explained explain_directory(const RunFacts& facts, const ScanRecord& record,
                            const Answers& answers);

}  // namespace study

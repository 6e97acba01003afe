// byte_counts.h: the carriage returns of a text, the one byte the file
// utilities' rules look at that the text streams' tally leaves out, counted
// fast enough that explaining a run on a large file costs little more than
// reading it once more.
#pragma once

#include <cstdint>
#include <string_view>

namespace study {

std::uint64_t count_returns(std::string_view block);

}  // namespace study

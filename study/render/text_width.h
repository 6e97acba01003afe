// text_width.h: column counting for the terminal renderers, where a name may
// hold UTF-8 and a block character takes one column.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace study {

// Columns a UTF-8 text takes: one per character (continuation bytes count nothing).
std::size_t columns_of(const std::string& text);
// The text, shortened to at most "columns" columns with "~" as its last one.
std::string shortened(const std::string& text, int columns);
// The text followed by spaces up to "columns" columns.
std::string padded(const std::string& text, int columns);
// The text followed by spaces, right-aligned in "columns" columns.
std::string right_aligned(const std::string& text, int columns);
std::string trimmed_right(std::string text);
// The text cut at spaces into lines of at most "columns" columns (a longer
// word stands alone on its line).
std::vector<std::string> wrapped(const std::string& text, int columns);
std::size_t digits(long long value);
// The text with each control byte (below 32, and 127) as "?": a name a
// program read can never drive the terminal through a chart or a table.
std::string printable(std::string text);  // of std::to_string(value)

}  // namespace study

// table.h: a table of short texts, as the explanations show the figures of a
// run (a Need matrix, the work vector step by step, each process's times), and
// its terminal form: columns right-aligned under their headings.
#pragma once

#include <string>
#include <vector>

namespace study {

struct TableCell {
  std::string text;
  int colour = -1;      // a process's or page's palette position; -1 plain
  bool marked = false;  // stands out: the page just loaded, a short resource
};

struct Table {
  std::string caption;
  std::vector<std::string> header;
  std::vector<std::vector<TableCell>> rows;
};

// Plain cells from texts.
std::vector<TableCell> cells_of(const std::vector<std::string>& texts);

// The header, then one line per row; marked cells are written as "[text]" in
// the terminal so the mark needs no colour. Columns are two spaces apart.
std::string text_table(const Table& table);

}  // namespace study

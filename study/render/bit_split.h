// bit_split.h: how an address's bits divide into fields, as a terminal
// picture, highest bits on the left:
//
//   15    12 11                      0
//   +-------+-------------------------+
//   | page  |         offset          |
//   | 4 bits|         12 bits         |
//   +-------+-------------------------+
#pragma once

#include <string>
#include <vector>

#include "study/render/table.h"

namespace study {

struct BitField {
  std::string name;
  int bits;
};

// The fields from the highest bits down.
std::string bit_split_picture(const std::vector<BitField>& fields);
// The same as a one-row table (a header of bit ranges), for SVG.
Table bit_split_table(const std::vector<BitField>& fields);

}  // namespace study

// bit_split.cpp: the picture of an address's fields.
#include "study/render/bit_split.h"

#include <algorithm>

namespace study {
namespace {

// Lays an address's fields out from the highest bit down, as a text picture or as a table with one
// row. Both forms add up the bits first and then lower a running high bit by each field's size.
// The picture gives each field one width for all its lines, wide enough for the longest text, and
// this also keeps the padding sums in the helpers from going below zero.
std::string centred(const std::string& text, size_t width) {
  const size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(width - left - text.size(), ' ');
}

std::string bits_text(int bits) {
  return std::to_string(bits) + (bits == 1 ? " bit" : " bits");
}

}  // namespace

std::string bit_split_picture(const std::vector<BitField>& fields) {
  int total = 0;
  for (const BitField& field : fields) total += field.bits;
  const size_t per_bit = total <= 32 ? 2 : 1;
  std::string numbers, border = "+", names = "|", sizes = "|";
  int high = total - 1;
  for (const BitField& field : fields) {
    // With fields of 4 and 12 bits, high starts at 15: the first spans 15 to 12, the second 11 to
    // 0.
    const std::string top = std::to_string(high), bottom = std::to_string(high - field.bits + 1);
    // At two columns per bit, a 4-bit "page" at 15 to 12 gets max(8, 6, 8, 6) = 8 columns. The
    // extra 2 keeps a blank on each side of a text and a gap between the two bit numbers.
    const size_t width =
        std::max({size_t(field.bits) * per_bit, field.name.size() + 2,
                  bits_text(field.bits).size() + 2, top.size() + bottom.size() + 2});
    // The high bit's number over the field's left edge, the low bit's ending
    // over its last column.
    std::string label = top + std::string(width - top.size() - bottom.size(), ' ') + bottom + " ";
    numbers += label;
    border += std::string(width, '-') + "+";
    names += centred(field.name, width) + "|";
    sizes += centred(bits_text(field.bits), width) + "|";
    high -= field.bits;
  }
  while (!numbers.empty() && numbers.back() == ' ') numbers.pop_back();
  return numbers + "\n" + border + "\n" + names + "\n" + sizes + "\n" + border + "\n";
}

Table bit_split_table(const std::vector<BitField>& fields) {
  // The inner braces make one empty row, which rows[0] below relies on.
  Table table{"the address's bits", {}, {{}}};
  int high = 0;
  for (const BitField& field : fields) high += field.bits;
  for (const BitField& field : fields) {
    table.header.push_back("bits " + std::to_string(high - 1) + "-" +
                           std::to_string(high - field.bits));
    table.rows[0].push_back({field.name + " (" + bits_text(field.bits) + ")"});
    high -= field.bits;
  }
  return table;
}

}  // namespace study

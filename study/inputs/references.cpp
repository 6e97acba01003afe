// references.cpp: page ids, and the memory-trace parser, written for speed: a
// real trace has millions of lines.
#include "study/inputs/references.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "study/inputs/input_error.h"

namespace study {
namespace {

constexpr std::uint32_t no_id = UINT32_MAX;
constexpr std::uint64_t largest_access = 65536;
constexpr size_t most_references = UINT32_MAX - 1;  // positions fit the engines' arrays
constexpr size_t most_reserved = size_t(1) << 27;   // room made at once; more grows as needed

std::uint64_t slot_of(std::uint64_t page, std::uint64_t mask) {
  return (page * 0x9e3779b97f4a7c15ULL >> 20) & mask;
}

// Each byte's value as a hexadecimal digit, or -1.
constexpr std::array<signed char, 256> hex_digits = [] {
  std::array<signed char, 256> digits{};
  for (int c = 0; c < 256; ++c)
    digits[c] = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
  return digits;
}();

int hex_digit(char c) {
  return hex_digits[static_cast<unsigned char>(c)];
}

// One access: its address and size.
struct Access {
  std::uint64_t address = 0;
  std::uint64_t size = 0;
};

const char* skip_spaces(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

Access access_of(std::string_view line, long long at) {
  const char* p = skip_spaces(line.data(), line.data() + line.size());
  const char* end = line.data() + line.size();
  if (*p != 'I' && *p != 'L' && *p != 'S' && *p != 'M')
    throw input_error({at, 1, "kind"},
                      quoted(std::string_view(p, end - p).substr(0, 1)) + " is not I, L, S or M");
  p = skip_spaces(p + 1, end);
  Access access;
  const char* digits = p;
  for (int d; p < end && (d = hex_digit(*p)) >= 0; ++p) access.address = access.address << 4 | d;
  if (p == digits || p - digits > 16 || p == end || *p != ',')
    throw input_error({at, 2, "address"},
                      quoted(std::string_view(digits, end - digits)) +
                          " is not a hexadecimal address of at most 16 digits followed by ','");
  digits = ++p;
  for (; p < end && *p >= '0' && *p <= '9' && p - digits < 6; ++p)
    access.size = access.size * 10 + std::uint64_t(*p - '0');
  if (skip_spaces(p, end) != end || p == digits || access.size == 0 || access.size > largest_access)
    throw input_error({at, 3, "size"}, quoted(std::string_view(digits, end - digits)) +
                                           " is not a size from 1 to 65536");
  if (access.address + (access.size - 1) < access.address)
    throw input_error({at, 3, "size"}, "the access runs past the last address");
  return access;
}

// The access of the line at p when it has the usual shape (one kind, one
// address, one size, no other spaces at its end): the place past its line
// end. Nothing for any other line, which careful_access then reads.
const char* quick_access(const char* p, const char* end, Access& access) {
  while (p < end && *p == ' ') ++p;
  if (p == end || (*p != 'I' && *p != 'L' && *p != 'S' && *p != 'M')) return nullptr;
  ++p;
  while (p < end && *p == ' ') ++p;
  const char* digits = p;
  std::uint64_t address = 0;
  for (int d; p < end && (d = hex_digit(*p)) >= 0; ++p) address = address << 4 | unsigned(d);
  if (p == digits || p - digits > 16 || p == end || *p != ',') return nullptr;
  digits = ++p;
  std::uint64_t size = 0;
  for (; p < end && unsigned(*p - '0') < 10 && p - digits < 6; ++p)
    size = size * 10 + unsigned(*p - '0');
  if (p == digits || size == 0 || size > largest_access || address + (size - 1) < address)
    return nullptr;
  if (p < end && *p == '\r') ++p;
  if (p < end && *p != '\n') return nullptr;
  access = {address, size};
  return p < end ? p + 1 : p;
}

// Any line, read as a whole: the place past its line end, with `access`
// filled, or nothing for a blank line or one of the trace's own "==" lines.
// Throws the one-line error of a bad line.
const char* careful_access(const char*& p, const char* end, long long at, Access& access) {
  const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
  std::string_view line(p, size_t((newline ? newline : end) - p));
  p = newline ? newline + 1 : end;
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty() || line.starts_with("==") || line.find_first_not_of(" \t") == line.npos)
    return nullptr;
  access = access_of(line, at);
  return p;
}

}  // namespace

PageIds::PageIds() : keys_(1024), ids_(1024, no_id), mask_(1023) {}

std::uint32_t PageIds::id_of(std::uint64_t page) {
  for (std::uint64_t slot = slot_of(page, mask_);; slot = (slot + 1) & mask_) {
    if (ids_[slot] == no_id) {
      keys_[slot] = page;
      ids_[slot] = std::uint32_t(pages_.size());
      pages_.push_back(page);
      if (pages_.size() * 2 > keys_.size()) grow();
      return std::uint32_t(pages_.size() - 1);
    }
    if (keys_[slot] == page) return ids_[slot];
  }
}

void PageIds::grow() {
  keys_.assign(keys_.size() * 2, 0);
  ids_.assign(ids_.size() * 2, no_id);
  mask_ = keys_.size() - 1;
  for (std::uint32_t id = 0; id < pages_.size(); ++id) {
    std::uint64_t slot = slot_of(pages_[id], mask_);
    while (ids_[slot] != no_id) slot = (slot + 1) & mask_;
    keys_[slot] = pages_[id];
    ids_[slot] = id;
  }
}

References references_of(const std::vector<long long>& pages) {
  References refs;
  PageIds ids;
  refs.ids.reserve(pages.size());
  for (long long page : pages) refs.ids.push_back(ids.id_of(std::uint64_t(page)));
  refs.pages = ids.take_pages();
  return refs;
}

References parse_trace(LineReader& lines, long long page_size) {
  References refs;
  PageIds ids;
  const bool power_of_two = std::has_single_bit(std::uint64_t(page_size));
  const int shift = std::countr_zero(std::uint64_t(page_size));
  auto page_of = [&](std::uint64_t address) {
    return power_of_two ? address >> shift : address / std::uint64_t(page_size);
  };
  // Most accesses fall in the page of the one before.
  std::uint64_t last_page = UINT64_MAX;
  std::uint32_t last_id = 0;
  // Room for a reference every 12 bytes of the file, as a usual line is
  // longer: the references are not copied as they grow, and the room not
  // used is never touched, so it takes no memory.
  refs.ids.reserve(std::min(lines.size_hint() / 12, most_reserved));
  long long at = lines.line_number();
  std::string_view block;
  while (lines.next_block(block, at)) {
    const char* p = block.data();
    const char* const end = p + block.size();
    while (p < end) {
      ++at;
      Access access;
      const char* next = quick_access(p, end, access);
      if (!next && !(next = careful_access(p, end, at, access))) continue;
      p = next;
      const std::uint64_t last = page_of(access.address + (access.size - 1));
      for (std::uint64_t page = page_of(access.address);; ++page) {
        if (page != last_page) last_id = ids.id_of(page), last_page = page;
        if (refs.ids.size() == most_references)
          throw input_error({at}, "more than 4294967294 references");
        refs.ids.push_back(last_id);
        if (page == last) break;
      }
    }
  }
  refs.pages = ids.take_pages();
  return refs;
}

}  // namespace study

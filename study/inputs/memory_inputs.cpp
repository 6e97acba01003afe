// memory_inputs.cpp: sizes, addresses, tables and requests, checked.
#include "study/inputs/memory_inputs.h"

#include <charconv>
#include <unordered_map>

#include "study/inputs/numbers.h"

namespace study {
namespace {

// A plain unsigned number, decimal or 0x hex, and the rest of the text.
bool unsigned_number(std::string_view text, std::uint64_t& value, std::string_view& rest) {
  int base = 10;
  // A bare "0x" is too short for the prefix, so it reads as 0 with "x" left over, which the
  // callers refuse.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // Tested after the prefix is gone, so "0x-5" is refused as well as "-5".
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // A number too large for 64 bits sets error, so it is refused rather than wrapped.
  if (error != std::errc() || stop == text.data()) return false;
  rest = text.substr(std::size_t(stop - text.data()));
  return true;
}

}  // namespace

// The bounds must not be negative, as both are compared as unsigned numbers. low and high are in
// bytes, and apply to the size after its suffix is worked in.
long long size_value(std::string_view text, long long low, long long high,
                     const FieldPlace& place) {
  std::uint64_t value = 0;
  std::string_view rest;
  bool good = unsigned_number(text, value, rest);
  int shift = 0;
  if (good && rest.size() == 1 && (rest[0] == 'K' || rest[0] == 'k')) shift = 10;
  if (good && rest.size() == 1 && (rest[0] == 'M' || rest[0] == 'm')) shift = 20;
  // A leftover that set no shift is an unknown suffix. The limit is shifted down instead of the
  // value up, so a huge value cannot overflow before it is checked: with high 1048576, "1M"
  // compares 1 with 1 and passes, and "2M" fails.
  good = good && (rest.empty() || shift > 0) && value <= (std::uint64_t(high) >> shift);
  if (good) value <<= shift;
  if (!good || value < std::uint64_t(low))
    throw input_error(place, quoted(text) + " is not a size from " + std::to_string(low) + " to " +
                                 std::to_string(high) + " (bytes, or with K or M)");
  return static_cast<long long>(value);
}

std::uint64_t address_value(std::string_view text, std::uint64_t high, const FieldPlace& place) {
  std::uint64_t value = 0;
  std::string_view rest;
  // Text left after the number is refused, so an address takes no K or M.
  if (!unsigned_number(text, value, rest) || !rest.empty() || value > high)
    throw input_error(place, quoted(text) + " is not an address from 0 to " + std::to_string(high) +
                                 " (decimal, or hex with 0x)");
  return value;
}

std::vector<long long> sizes_of_list(const std::string& text, std::string_view option,
                                     long long high) {
  std::vector<long long> sizes;
  const auto fields = fields_of(text);
  for (std::size_t f = 0; f < fields.size(); ++f)
    sizes.push_back(size_value(fields[f], 1, high, {0, int(f + 1), "size", option}));
  // Reached when the text holds nothing but separators or a comment.
  if (sizes.empty()) throw OptionError(std::string(option) + ": no sizes");
  return sizes;
}

std::vector<std::int32_t> parse_page_table(LineReader& lines, int page_bits) {
  // With page_bits 4 there are 16 pages, numbered 0 to 15. The table is allocated in full before
  // any line is read, so its memory depends on page_bits and not on the input.
  const long long pages = 1LL << page_bits;
  std::vector<std::int32_t> frames(std::size_t(pages), -1);
  // Kept apart from frames, where -1 stands both for a page not listed and for one listed as
  // invalid.
  std::vector<bool> listed(static_cast<std::size_t>(pages));
  std::string_view line;
  while (lines.next(line)) {
    const auto fields = fields_of(line);
    if (fields.empty()) continue;
    const long long n = lines.line_number();
    if (fields.size() > 3)
      throw input_error({n}, "a page table line is \"page frame [valid]\" or \"page -\"");
    const auto page = std::size_t(whole_number(fields[0], 0, pages - 1, {n, 1, "page"}));
    if (listed[page])
      throw input_error({n, 1, "page"}, "page " + std::to_string(page) + " is listed twice");
    // Marked before the rest of the line is read, so "3 -" followed by "3 7" counts as a
    // duplicate.
    listed[page] = true;
    if (fields.size() < 2) throw input_error({n, 2, "frame"}, "missing (a frame, or -)");
    if (fields[1] == "-") {
      if (fields.size() == 3) throw input_error({n, 3, "valid"}, "an invalid entry has no bit");
      continue;
    }
    const auto frame = std::int32_t(whole_number(fields[1], 0, INT32_MAX, {n, 2, "frame"}));
    // Two fields mean a valid entry. The frame of an entry with bit 0 is still checked but then
    // dropped: "5 9 0" leaves page 5 at -1.
    const bool valid = fields.size() < 3 || whole_number(fields[2], 0, 1, {n, 3, "valid"}) == 1;
    if (valid) frames[page] = frame;
  }
  return frames;
}

std::vector<SegmentEntry> parse_segment_table(LineReader& lines, int offset_bits) {
  std::vector<SegmentEntry> segments;
  // The limit may equal this value: with offset_bits 12, a segment may hold 0 to 4096 bytes.
  const long long largest = 1LL << offset_bits;
  const long long highest = (1LL << 62) - 1;
  std::string_view line;
  while (lines.next(line)) {
    const auto fields = fields_of(line);
    if (fields.empty()) continue;
    const long long n = lines.line_number();
    if (fields.size() < 3 || fields.size() > 4)
      throw input_error({n}, "a segment line is \"name base limit [grows-down]\"");
    SegmentEntry s{std::string(fields[0]), size_value(fields[1], 0, highest, {n, 2, "base"}),
                   size_value(fields[2], 0, largest, {n, 3, "limit"}), false};
    // Compares with each segment so far, so the time grows with the square of their number.
    for (const SegmentEntry& other : segments)
      if (other.name == s.name)
        throw input_error({n, 1, "name"}, "segment " + quoted(s.name) + " is listed twice");
    // fields_of gives no empty fields, so the first character can be read without a length check.
    if (fields[0].find(':') != std::string_view::npos || fields[0][0] < 'A')
      throw input_error({n, 1, "name"},
                        quoted(fields[0]) + " is not a name (a letter first, no :)");
    if (fields.size() == 4) {
      if (fields[3] != "grows-down")
        throw input_error({n, 4, "grows-down"}, quoted(fields[3]) + " is not grows-down");
      s.grows_down = true;
      // The segment takes up the bytes below its base, so the base must be at least the limit:
      // base 4096 with limit 8192 would reach below address 0.
      if (s.base < s.limit)
        throw input_error({n, 2, "base"}, "a segment growing down from base " +
                                              std::to_string(s.base) + " cannot hold " +
                                              std::to_string(s.limit) + " bytes");
    } else if (s.base > highest - s.limit) {
      throw input_error({n, 3, "limit"}, "the segment ends past " + std::to_string(highest));
    }
    segments.push_back(std::move(s));
  }
  return segments;
}

namespace {

// The names of the requests and which of them hold a block, in request order.
class RequestList {
 public:
  void allocate(std::string_view name, long long size, const FieldPlace& place) {
    // The index is taken before the name is appended, so a new name gets the position it is about
    // to fill. A known name keeps its old index: "alloc A 5", "free A", "alloc A 9" gives three
    // requests that share one entry in names.
    const auto [at, added] = ids_.try_emplace(std::string(name), int(input_.names.size()));
    if (added) {
      input_.names.emplace_back(name);
      live_.push_back(false);
    }
    if (live_[std::size_t(at->second)])
      throw input_error(place, quoted(name) + " already holds a block");
    live_[std::size_t(at->second)] = true;
    input_.requests.push_back({false, at->second, size});
  }
  void release(std::string_view name, const FieldPlace& place) {
    const auto at = ids_.find(std::string(name));
    // An unknown name and a second free in a row end in the same error.
    if (at == ids_.end() || !live_[std::size_t(at->second)])
      throw input_error(place, quoted(name) + " holds no block to free");
    live_[std::size_t(at->second)] = false;
    input_.requests.push_back({true, at->second, 0});
  }
  // Moves the result out, so this must be the last call on the list.
  AllocInput done() { return std::move(input_); }

 private:
  AllocInput input_;
  std::unordered_map<std::string, int> ids_;
  // One flag for each entry of input_.names, at the same index; the two must grow together.
  std::vector<bool> live_;
};

}  // namespace

AllocInput parse_alloc_requests(LineReader& lines, long long largest) {
  RequestList list;
  std::size_t allocations = 0;
  std::string_view line;
  while (lines.next(line)) {
    const auto fields = fields_of(line);
    if (fields.empty()) continue;
    const long long n = lines.line_number();
    const bool verb = fields[0] == "alloc" || fields[0] == "free";
    // The first word decides how many fields are needed. "alloc 100" wants 3 and is refused, so
    // the short "NAME SIZE" form cannot use alloc or free as its name.
    const std::size_t wanted = fields[0] == "alloc" ? 3 : verb ? 2 : fields.size() == 1 ? 1 : 2;
    if (fields.size() != wanted)
      throw input_error({n},
                        "a request is \"SIZE\", \"NAME SIZE\", \"alloc NAME SIZE\" or "
                        "\"free NAME\"");
    if (fields[0] == "free") {
      list.release(fields[1], {n, 2, "name"});
      continue;
    }
    // The size comes last, and fields are numbered from 1, so the count is also its field number;
    // a name, if given, stands just before it.
    const int size_field = int(wanted);
    const long long size = size_value(fields[wanted - 1], 1, largest, {n, size_field, "size"});
    // The number counts named allocations too: "A 10" followed by "20" calls the second one P2. If
    // P2 was typed earlier and still holds a block, allocate throws.
    const std::string name =
        wanted == 1 ? "P" + std::to_string(allocations + 1) : std::string(fields[wanted - 2]);
    list.allocate(name, size, {n, wanted == 1 ? 1 : size_field - 1, "name"});
    ++allocations;
  }
  return list.done();
}

AllocInput alloc_requests_of_arguments(const std::vector<std::string>& arguments,
                                       long long largest) {
  RequestList list;
  std::size_t allocations = 0;
  for (std::size_t a = 0; a < arguments.size(); ++a) {
    const auto fields = fields_of(arguments[a]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const FieldPlace place{static_cast<long long>(a + 1), int(f + 1), "size", "argument"};
      // The count runs on across arguments, so "10,20" and "30" become P1, P2 and P3. Each name is
      // new, and allocate never finds it already holding a block.
      list.allocate("P" + std::to_string(++allocations), size_value(fields[f], 1, largest, place),
                    place);
    }
  }
  return list.done();
}

}  // namespace study

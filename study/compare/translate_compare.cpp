// translate_compare.cpp: the translations and their four forms.
#include "study/compare/translate_compare.h"

#include <algorithm>
#include <cmath>

#include "study/compare/report_text.h"
#include "study/inputs/input_error.h"
#include "study/inputs/memory_inputs.h"
#include "study/render/bit_split.h"
#include "study/render/svg_charts.h"
#include "study/render/table.h"

namespace study {
namespace {

// Turns options into a translation setup, runs a list of addresses through it and renders the
// outcome as text, JSON, CSV or SVG. translate_setup must come first: it checks the options and
// fills either the segment list or the page tables. translate_addresses or translate_arguments
// then append the addresses and end in translate_all, which simulates the TLB and counts the
// faults. The translations themselves are not stored; the output forms call at(n) for each address
// they show, and it combines the tables with the stored TLB outcome.
constexpr size_t most_drawn_addresses = 200;  // in the SVG table

void check(bool holds, const std::string& what) {
  if (!holds) throw OptionError(what);
}

// The smallest width, at least 1, whose 2^bits values cover count: 5 items need 3 bits (4 < 5 <=
// 8), while 0, 1 or 2 items all give 1.
int bits_to_number(size_t count) {
  int bits = 1;
  while ((size_t(1) << bits) < count) ++bits;
  return bits;
}

// Runs parse over text already in memory and prefixes any InputError with what, so the user sees
// which table was wrong. OptionError is caught first and rethrown untouched, keeping its type and
// message.
template <typename Parse>
auto table_of(const std::string& text, const char* what, Parse parse) {
  StringSource source(text);
  LineReader lines(source);
  try {
    return parse(lines);
  } catch (const OptionError&) {
    throw;
  } catch (const InputError& error) {
    throw InputError(std::string(what) + ", " + error.what());
  }
}

// Parses the table twice, because the offset width depends on the number of segments. The first
// pass uses the whole address as offset just to get the count; the second uses the real width.
// With 16 address bits and 5 segments, 3 bits go to the segment and 13 to the offset, so a segment
// spans at most 8192 bytes.
void setup_segments(TranslateComparison& c, const TranslateOptions& o) {
  c.mode = TranslateMode::segmentation;
  const auto parse = [&](int offset_bits) {
    return table_of(o.segments, "the segment table",
                    [&](LineReader& lines) { return parse_segment_table(lines, offset_bits); });
  };
  const size_t count = parse(c.address_bits).size();
  check(count > 0, "the segment table has no segments");
  // Zero or a negative value means the width is derived from the count.
  const int bits = o.segment_bits > 0 ? o.segment_bits : bits_to_number(count);
  // At least one bit must stay for the offset.
  check(bits < c.address_bits,
        "--segment-bits: fewer than the " + std::to_string(c.address_bits) + " address bits");
  check(count <= (size_t(1) << bits), "--segment-bits: " + std::to_string(bits) +
                                          " bits number only " + std::to_string(1 << bits) +
                                          " segments, the table has " + std::to_string(count));
  c.offset_bits = c.address_bits - bits;
  c.segments = parse(c.offset_bits);
}

// The index bits of each level, first level first, summing to page_bits. Typed widths must match
// both the number of levels and that sum; otherwise the bits are divided evenly.
std::vector<int> level_bits_of(const TranslateOptions& o, int page_bits) {
  check(o.levels >= 1 && o.levels <= most_levels, "--levels: 1, 2 or 3");
  std::vector<int> bits;
  if (o.level_bits.empty()) {
    // With fewer bits than levels the division below would give some level a width of 0.
    check(page_bits >= o.levels, "--levels: " + std::to_string(o.levels) + " levels need " +
                                     std::to_string(o.levels) + " bits of page number");
    for (int level = 0; level < o.levels; ++level) bits.push_back(page_bits / o.levels);
    // The first level takes the remainder: 10 bits over 3 levels become 4, 3, 3.
    bits[0] += page_bits % o.levels;
    return bits;
  }
  int sum = 0;
  for (std::string_view field : fields_of(o.level_bits)) {
    // The place handed over carries the number's position in the list, counted from 1, for the
    // error message. The bound of 30 keeps the value within int for the casts below.
    std::uint64_t value = address_value(field, 30, {0, int(bits.size() + 1), "", "--level-bits"});
    check(value >= 1, "--level-bits: each level takes 1 bit or more");
    bits.push_back(int(value));
    sum += int(value);
  }
  check(int(bits.size()) == o.levels, "--level-bits: " + std::to_string(o.levels) +
                                          " levels need " + std::to_string(o.levels) + " numbers");
  check(sum == page_bits, "--level-bits: the levels take " + std::to_string(sum) +
                              " bits, the page number has " + std::to_string(page_bits));
  return bits;
}

// Derives the offset width from the page size, leaves the rest of the address to the page number,
// then builds the frames and tables. The widths are checked before any table is built from them.
void setup_pages(TranslateComparison& c, const TranslateOptions& o) {
  const long long page_size = size_value(o.page_size, 1, 1LL << 30, {0, 0, "", "--page-size"});
  // A power of two has a single bit set, so clearing it with size - 1 leaves zero: 4096 & 4095 is
  // 0, while 3000 & 2999 is not. Zero would pass this test too, which is why the size starts at 1.
  check((page_size & (page_size - 1)) == 0,
        "--page-size: " + std::to_string(page_size) + " is not a power of two");
  // Counts up to the base-2 logarithm: 4096 gives 12 offset bits, leaving 4 page bits of a 16-bit
  // address. A page size of 1 gives no offset bits.
  c.offset_bits = 0;
  while ((1LL << c.offset_bits) < page_size) ++c.offset_bits;
  const int page_bits = c.address_bits - c.offset_bits;
  check(page_bits >= 1, "--page-size: a page must be smaller than the address space");
  check(page_bits <= most_page_bits, "--address-bits: at most " + std::to_string(most_page_bits) +
                                         " bits of page number (here " + std::to_string(page_bits) +
                                         ")");
  // Settled before the page table text is read, so a wrong level option is reported ahead of an
  // error in the table.
  std::vector<int> levels = level_bits_of(o, page_bits);
  std::vector<std::int32_t> frames =
      o.table.empty() ? seeded_frames(page_bits, o.seed)
                      : table_of(o.table, "the page table", [&](LineReader& lines) {
                          return parse_page_table(lines, page_bits);
                        });
  c.tables.emplace(c.address_bits, c.offset_bits, std::move(levels), std::move(frames));
  check(o.tlb >= 0 && o.tlb <= 4096, "--tlb: from 0 to 4096 entries");
  check(o.tlb_policy == "lru" || o.tlb_policy == "fifo", "--tlb-policy: lru or fifo");
  // A TLB decides the mode whatever the number of levels, so code that needs the depth must ask
  // levels() and not the mode. The zero hits and misses are placeholders until translate_all
  // replaces the figures.
  if (o.tlb > 0) {
    c.mode = TranslateMode::tlb;
    c.tlb_figures = TlbFigures{o.tlb, o.tlb_policy == "fifo", 0, 0};
  } else {
    c.mode = o.levels > 1 ? TranslateMode::multilevel : TranslateMode::paging;
  }
}

// All address bits set: 65535 for 16 bits.
std::uint64_t highest_address(const TranslateComparison& c) {
  return (std::uint64_t(1) << c.address_bits) - 1;
}

// Reads one address, either as a plain number or, under segmentation only, as segment:offset with
// the segment given by name or number. With 13 offset bits "1:20" becomes 1 * 8192 + 20 = 8212,
// the same value as typing 8212. In the paging modes a colon gets no special treatment and the
// whole text goes to address_value.
std::uint64_t address_of(const TranslateComparison& c, std::string_view text,
                         const FieldPlace& place) {
  const size_t colon = text.find(':');
  if (c.mode != TranslateMode::segmentation || colon == std::string_view::npos)
    return address_value(text, highest_address(c), place);
  const std::string_view name = text.substr(0, colon);
  std::uint64_t segment = 0;
  // Names are tried before numbers, so a segment named with digits wins over the segment at that
  // index; among equal names the first one is taken. A number is limited by the segment bits, not
  // by the table's length: with 5 segments and 3 bits, 7 is still accepted here.
  const auto named = std::find_if(c.segments.begin(), c.segments.end(),
                                  [&](const SegmentEntry& s) { return s.name == name; });
  if (named != c.segments.end())
    segment = std::uint64_t(named - c.segments.begin());
  else if (name.empty() || name[0] < '0' || name[0] > '9')
    throw input_error(place, quoted(name) + " is not a segment of the table");
  else
    segment =
        address_value(name, (std::uint64_t(1) << (c.address_bits - c.offset_bits)) - 1, place);
  // The offset has to fit its own bits, or the OR below would spill it into the segment number.
  const std::uint64_t offset =
      address_value(text.substr(colon + 1), (std::uint64_t(1) << c.offset_bits) - 1, place);
  return segment << c.offset_bits | offset;
}

// Completes the comparison once every address is in place; an empty list is an error.
void translate_all(TranslateComparison& c) {
  if (c.addresses.empty()) throw InputError("no addresses");
  // What the TLB holds depends on all earlier addresses, so the list is run once, in order, and
  // the outcomes are kept in c.tlb for at(n) to look up by index. The placeholder figures supply
  // the size and policy and are then overwritten with the counted ones.
  if (c.tlb_figures) {
    c.tlb.reserve(c.addresses.size());
    c.tlb_figures =
        run_tlb(*c.tables, c.addresses, c.tlb_figures->entries, c.tlb_figures->fifo, &c.tlb);
  }
  // With page tables a negative frame marks a fault, so a lookup of the page number is enough.
  // Segments need the full translation, whose fault text is empty when the address is valid.
  c.faults = 0;
  if (c.tables)
    for (std::uint64_t address : c.addresses)
      c.faults += c.tables->frame_of(address >> c.offset_bits) < 0;
  else
    for (size_t n = 0; n < c.addresses.size(); ++n) c.faults += !c.at(n).fault.empty();
}

// Decimal with hexadecimal behind it: 4660 becomes "4660 (0x1234)". The longest result, 0x with 16
// digits and the terminator, takes 19 of the 24 characters.
std::string address_text(long long address) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%llx", address);
  return std::to_string(address) + " (" + hex + ")";
}

// The parts of an address from the high bits to the low, with widths that add up to address_bits.
// A single level is labelled "page", several are "level 1", "level 2" and so on.
std::vector<BitField> bit_fields_of(const TranslateComparison& c) {
  if (c.mode == TranslateMode::segmentation)
    return {{"segment", c.address_bits - c.offset_bits}, {"offset", c.offset_bits}};
  std::vector<BitField> fields;
  const auto& levels = c.tables->level_bits();
  for (size_t level = 0; level < levels.size(); ++level)
    fields.push_back(
        {levels.size() == 1 ? "page" : "level " + std::to_string(level + 1), levels[level]});
  fields.push_back({"offset", c.offset_bits});
  return fields;
}

// Indexed by levels(). Entry 0 only keeps the numbering straight, since heading returns early for
// segmentation; a deeper table would need another entry.
const char* const level_words[] = {"", "a linear page table", "a two-level page table",
                                   "a three-level page table"};

// Ends in a newline, which translate_svg cuts off again to use the line as a title.
std::string heading(const TranslateComparison& c) {
  std::string out = std::to_string(c.addresses.size()) + " addresses of " +
                    std::to_string(c.address_bits) + " bits: ";
  if (c.mode == TranslateMode::segmentation)
    return out + std::to_string(c.segments.size()) + " segments of at most " +
           std::to_string(1LL << c.offset_bits) + " bytes\n";
  out += "pages of " + std::to_string(1LL << c.offset_bits) + " bytes through " +
         level_words[c.levels()];
  if (c.tlb_figures)
    out += " behind a TLB of " + std::to_string(c.tlb_figures->entries) + " entries (" +
           (c.tlb_figures->fifo ? "fifo" : "lru") + ")";
  return out + "\n";
}

// Puts together only the sentences that apply to this mode, depth and TLB policy. They describe
// the translation in words, so a change to how addresses are translated has to be repeated here.
std::string rules(const TranslateComparison& c) {
  if (c.mode == TranslateMode::segmentation)
    return "Rules: the high bits (or the name before a colon) choose the segment and the rest "
           "is the offset; an offset at or past the limit is a segmentation fault, else the "
           "physical address is base + offset. A segment that grows down counts its offset "
           "back from the largest segment size: offset o is o - size below the base, a fault "
           "when that is farther than the limit.";
  std::string out =
      "Rules: the page number is the address's high bits and the offset its low bits; the "
      "frame replaces the page number: physical = frame * page size + offset. An invalid "
      "entry is a page fault.";
  if (c.levels() > 1)
    out +=
        " The page number splits into one index a level, the first level's highest; an "
        "upper level's entry names the next level's table (numbered in address order), "
        "invalid when no valid page lies under it; the last level's entry is the frame.";
  // The explicit std::string is needed because two C strings cannot be joined with +.
  if (c.tlb_figures)
    out += std::string(
               " The TLB keeps the frames of valid pages only (a fault is a miss and "
               "loads nothing); when full it replaces ") +
           (c.tlb_figures->fifo ? "the entry loaded first" : "the entry used least recently") +
           ". A hit costs tlb_ns + memory_ns, a miss tlb_ns + (levels + 1) * memory_ns, and "
           "faults add fault_rate * fault_ns.";
  return out;
}

std::string optional_text(const std::optional<long long>& value) {
  return value ? std::to_string(*value) : "-";
}

// The walk as level, index and entry: "L1[2]=5 L2[3]=-" is a walk whose second entry is empty. A
// walk of length 0 gives an empty text.
std::string walk_text(const Translation& t) {
  std::string out;
  for (int k = 0; k < t.walk_length; ++k) {
    const WalkStep& step = t.walk[k];
    if (k > 0) out += " ";
    out += "L" + std::to_string(step.level) + "[" + std::to_string(step.index) +
           "]=" + optional_text(step.entry);
  }
  return out;
}

// Empty for TlbResult::none, which leaves the CSV field blank.
const char* tlb_word(TlbResult result) {
  return result == TlbResult::hit ? "hit" : result == TlbResult::miss ? "miss" : "";
}

// One row for each of the first shown addresses; shown must not exceed the number of addresses.
// The columns vary with the mode, and the conditions that add a header are repeated in the same
// order for the cells, so both must change together. One level behind a TLB gives address, tlb,
// page, offset, frame, physical.
Table addresses_table(const TranslateComparison& c, size_t shown) {
  Table table{"", {"address"}, {}};
  const bool segments = c.mode == TranslateMode::segmentation;
  if (c.tlb_figures) table.header.push_back("tlb");
  if (segments)
    table.header.insert(table.header.end(), {"segment", "offset"});
  else if (c.levels() == 1)
    table.header.insert(table.header.end(), {"page", "offset", "frame"});
  else
    table.header.insert(table.header.end(), {"walk", "offset"});
  table.header.emplace_back("physical");
  for (size_t n = 0; n < shown; ++n) {
    const Translation t = c.at(n);
    std::vector<std::string> row{address_text(static_cast<long long>(t.address))};
    if (c.tlb_figures) row.emplace_back(tlb_word(t.tlb));
    // Without a segment entry the number from the address's high bits stands in for the name. With
    // several levels a TLB hit has no walk to print, so the cell says "(TLB)" instead.
    if (segments)
      row.push_back(t.segment ? c.segments[size_t(*t.segment)].name
                              : std::to_string(t.address >> c.offset_bits));
    else if (c.levels() == 1)
      row.push_back(optional_text(t.page));
    else
      row.push_back(t.tlb == TlbResult::hit ? "(TLB)" : walk_text(t));
    row.push_back(std::to_string(t.offset));
    // The frame is added after the offset, apart from the page, to match the header's order.
    if (!segments && c.levels() == 1) row.push_back(optional_text(t.frame));
    row.push_back(t.physical ? address_text(*t.physical) : "fault");
    table.rows.push_back(cells_of(row));
  }
  return table;
}

// Hits over all lookups, 3 hits and 1 miss giving 0.75; 0 when there were none, which avoids
// dividing by zero.
double hit_ratio(const TlbFigures& f) {
  const long long all = f.hits + f.misses;
  return all ? double(f.hits) / double(all) : 0;
}

// The totals cover all addresses, including those a shortened table leaves out. Each line must end
// in a newline, because translate_svg splits the text on them.
std::string summary(const TranslateComparison& c) {
  std::string out = "faults: " + std::to_string(c.faults) + " of " +
                    std::to_string(c.addresses.size()) + " addresses\n";
  if (c.levels() > 1)
    out += "the tables take " + std::to_string(c.tables->table_bytes()) + " bytes (entries of " +
           std::to_string(table_entry_bytes) + " bytes); one linear table would take " +
           std::to_string(c.tables->linear_table_bytes()) + "\n";
  if (c.tlb_figures) {
    const TlbFigures& f = *c.tlb_figures;
    out += "TLB: " + std::to_string(f.hits) + " hits, " + std::to_string(f.misses) +
           " misses: hit ratio " + fixed(hit_ratio(f), 4) + "\n";
    out +=
        "effective access time = " + effective_access_formula(hit_ratio(f), c.levels(), c.costs) +
        "\n";
  }
  return out;
}

}  // namespace

// Works the translation out anew on each call; n must be a valid index into addresses. Without
// page tables the address is split by shift and mask: with 13 offset bits 8212 becomes segment 1,
// offset 20.
Translation TranslateComparison::at(size_t n) const {
  const std::uint64_t address = addresses[n];
  if (!tables) {
    const std::uint64_t mask = (std::uint64_t(1) << offset_bits) - 1;
    return translate_segment(segments, static_cast<long long>(address >> offset_bits),
                             static_cast<long long>(address & mask), offset_bits);
  }
  Translation t = tables->translate(address);
  // The tlb list stays empty unless a TLB was simulated; when filled, it runs parallel to
  // addresses.
  if (!tlb.empty()) t.tlb = tlb[n];
  // A hit takes the frame from the TLB without reading the tables, so the walk is dropped while
  // the frame and physical address stay.
  if (t.tlb == TlbResult::hit) t.walk_length = 0;
  return t;
}

// Checks what both kinds of translation share, then lets one of the setup functions fill the rest.
// The address width comes first because later steps shift by it.
TranslateComparison translate_setup(const TranslateOptions& o) {
  check(o.address_bits >= 2 && o.address_bits <= most_address_bits,
        "--address-bits: from 2 to " + std::to_string(most_address_bits));
  // isfinite turns away infinity, which a test for 0 or more would let through. The fault rate
  // does without it: its upper bound excludes infinity, and NaN fails both comparisons.
  const AccessCosts& costs = o.costs;
  check(std::isfinite(costs.memory_ns) && costs.memory_ns >= 0, "--memory-ns: 0 or more");
  check(std::isfinite(costs.tlb_ns) && costs.tlb_ns >= 0, "--tlb-ns: 0 or more");
  check(costs.fault_rate >= 0 && costs.fault_rate <= 1, "--fault-rate: from 0 to 1");
  check(std::isfinite(costs.fault_ns) && costs.fault_ns >= 0, "--fault-ns: 0 or more");
  TranslateComparison c;
  c.address_bits = o.address_bits;
  c.costs = costs;
  // The flag decides, not whether a segment table's text was given; the page and TLB options are
  // not looked at on this path.
  if (o.segmented)
    setup_segments(c, o);
  else
    setup_pages(c, o);
  return c;
}

// Needs a comparison from translate_setup, since reading an address depends on its mode and bit
// widths. Each address carries its line and field, counted from 1, for error messages.
void translate_addresses(TranslateComparison& c, LineReader& lines) {
  std::string_view line;
  while (lines.next(line)) {
    const auto fields = fields_of(line);
    for (size_t f = 0; f < fields.size(); ++f)
      c.addresses.push_back(address_of(c, fields[f], {lines.line_number(), int(f + 1), "address"}));
  }
  // Runs once after the last line, not per line, because the TLB has to see the complete sequence.
  translate_all(c);
}

// One argument may hold several addresses. Errors are placed by argument number, from 1, where a
// file would give the line.
void translate_arguments(TranslateComparison& c, const std::vector<std::string>& args) {
  for (size_t a = 0; a < args.size(); ++a) {
    const auto fields = fields_of(args[a]);
    for (size_t f = 0; f < fields.size(); ++f)
      c.addresses.push_back(address_of(
          c, fields[f], {static_cast<long long>(a + 1), int(f + 1), "address", "argument"}));
  }
  translate_all(c);
}

// Prints the rules, the split of the address bits, the table, the fault explanations and the
// totals, in that order. Only the first most_shown_addresses rows appear, followed by a line
// saying so when some are left out.
std::string translate_text(const TranslateComparison& c, const ChartStyle& style) {
  std::string out = heading(c) + paragraph(rules(c), style.width) + "\n" +
                    bit_split_picture(bit_fields_of(c)) + "\n";
  const size_t shown = std::min(c.addresses.size(), most_shown_addresses);
  out += text_table(addresses_table(c, shown));
  if (shown < c.addresses.size())
    out += "(the first " + std::to_string(shown) + " of " + std::to_string(c.addresses.size()) +
           " addresses)\n";
  // Explains the faults of the shown rows only; the summary still counts those beyond them.
  std::string faults;
  for (size_t n = 0; n < shown; ++n) {
    const Translation t = c.at(n);
    if (!t.fault.empty())
      faults +=
          paragraph(address_text(static_cast<long long>(t.address)) + ": " + t.fault, style.width);
  }
  if (!faults.empty()) out += "\n" + faults;
  return out + "\n" + summary(c);
}

// Holds every address, with no limit on their number. Values that do not apply are null rather
// than absent, so each address has the same keys.
nlohmann::ordered_json translate_json(const TranslateComparison& c) {
  // Indexed by the value of TranslateMode, so the order must follow the enum.
  static const char* const modes[] = {"paging", "multilevel", "tlb", "segmentation"};
  // The return type is spelled out because the two branches return different types.
  auto optional = [](const auto& value) -> nlohmann::ordered_json {
    if (value) return *value;
    return nullptr;
  };
  nlohmann::ordered_json addresses = nlohmann::ordered_json::array();
  for (size_t n = 0; n < c.addresses.size(); ++n) {
    const Translation t = c.at(n);
    nlohmann::ordered_json walk = nlohmann::ordered_json::array();
    for (int k = 0; k < t.walk_length; ++k)
      walk.push_back({{"level", t.walk[k].level},
                      {"index", t.walk[k].index},
                      {"entry", optional(t.walk[k].entry)},
                      {"valid", t.walk[k].valid}});
    addresses.push_back(
        {{"address", t.address},
         {"page", optional(t.page)},
         {"offset", t.offset},
         {"segment", t.segment ? nlohmann::ordered_json(c.segments[size_t(*t.segment)].name)
                               : nlohmann::ordered_json(nullptr)},
         {"frame", optional(t.frame)},
         {"physical", optional(t.physical)},
         {"fault",
          t.fault.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(t.fault)},
         {"tlb", t.tlb == TlbResult::none ? nlohmann::ordered_json(nullptr) : tlb_word(t.tlb)},
         {"walk", std::move(walk)}});
  }
  nlohmann::ordered_json tlb = nullptr;
  if (c.tlb_figures) {
    const TlbFigures& f = *c.tlb_figures;
    tlb = {{"entries", f.entries},
           {"policy", f.fifo ? "fifo" : "lru"},
           {"hits", f.hits},
           {"misses", f.misses},
           {"hit_ratio", hit_ratio(f)},
           {"effective_access_ns", effective_access_ns(hit_ratio(f), c.levels(), c.costs)}};
  }
  return {{"family", "translate"},
          {"mode", modes[int(c.mode)]},
          {"page_size", c.tables ? nlohmann::ordered_json(1LL << c.offset_bits)
                                 : nlohmann::ordered_json(nullptr)},
          {"addresses", std::move(addresses)},
          {"tlb", std::move(tlb)}};
}

// One row per address without a limit, its fields in the header's order. A value that does not
// apply is left empty, so the number of columns stays the same in every mode.
std::string translate_csv(const TranslateComparison& c) {
  std::string out = csv_line(
      {"address", "page", "segment", "offset", "frame", "physical", "tlb", "walk", "fault"});
  for (size_t n = 0; n < c.addresses.size(); ++n) {
    const Translation t = c.at(n);
    out += csv_line({std::to_string(t.address), t.page ? std::to_string(*t.page) : "",
                     t.segment ? c.segments[size_t(*t.segment)].name : "", std::to_string(t.offset),
                     t.frame ? std::to_string(*t.frame) : "",
                     t.physical ? std::to_string(*t.physical) : "", tlb_word(t.tlb), walk_text(t),
                     t.fault});
  }
  return out;
}

// Draws the bit split, the address table and the summary as three tables, with at most
// most_drawn_addresses rows in the second.
std::string translate_svg(const TranslateComparison& c) {
  Table table = addresses_table(c, std::min(c.addresses.size(), most_drawn_addresses));
  table.caption = table.rows.size() < c.addresses.size()
                      ? "the first " + std::to_string(table.rows.size()) + " of " +
                            std::to_string(c.addresses.size()) + " addresses"
                      : "the addresses";
  Table figures{"", {"figures"}, {}};
  std::string lines = summary(c);
  // Makes a row of each line of the summary; text after the last newline would be lost.
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
    figures.rows.push_back({TableCell{lines.substr(start, end - start)}});
  return tables_svg({bit_split_table(bit_fields_of(c)), table, figures},
                    "Addresses translated: " + heading(c).substr(0, heading(c).size() - 1));
}

}  // namespace study

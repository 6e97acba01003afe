// The page and segment table parsers on any bytes, read in chunks of any
// size: a table, or one line naming what was wrong; and through every table
// returned, each address of the space translates: to the page's own frame,
// or to a fault; within its segment's limit, or to a fault.
#include "fuzz/targets/study_source.h"
#include "study/inputs/memory_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int page_bits = size ? 2 + data[0] % 7 : 2;
  const int levels = size ? 1 + data[0] / 64 % 3 : 1;
  {
    ChoppedSource source(data, size);
    study::LineReader lines(source, 256);
    try {
      const std::vector<std::int32_t> frames = study::parse_page_table(lines, page_bits);
      check(frames.size() == std::size_t(1) << page_bits);
      std::vector<int> level_bits(std::size_t(std::min(levels, page_bits)), 1);
      level_bits[0] += page_bits - int(level_bits.size());
      const study::PageTables tables(page_bits + 3, 3, level_bits, frames);
      for (std::uint64_t address = 0; address < (std::uint64_t(8) << page_bits); ++address) {
        const study::Translation t = tables.translate(address);
        const std::int32_t frame = frames[address >> 3];
        check(t.fault.empty() == (frame >= 0));
        check(!t.physical || *t.physical == (std::int64_t(frame) << 3 | std::int64_t(address & 7)));
      }
      check(tables.table_bytes() > 0);
    } catch (const study::InputError& error) {
      check_message(error);
    }
  }
  ChoppedSource source(data, size);
  study::LineReader lines(source, 256);
  try {
    const auto segments = study::parse_segment_table(lines, 12);
    for (std::size_t s = 0; s < segments.size() && s < 8; ++s)
      for (long long offset = 0; offset < 4096; offset += 97) {
        const study::Translation t = study::translate_segment(segments, long(s), offset, 12);
        check(t.fault.empty() == t.physical.has_value());
        if (t.physical && !segments[s].grows_down)
          check(offset < segments[s].limit && *t.physical == segments[s].base + offset);
      }
  } catch (const study::InputError& error) {
    check_message(error);
  }
  return 0;
}

// The memory-trace parser on any bytes, read in chunks of any size, against
// a line-at-a-time reference: the same pages in the same order, or an error
// on the same line; and the paging engines on what it returns agree that more
// frames never fault more under the stack policies.
#include <cstdio>
#include <sstream>

#include "fuzz/targets/study_source.h"
#include "study/inputs/references.h"
#include "study/policies/paging.h"

namespace {

// The pages of one line, as the format defines them; false on a bad line.
bool reference_line(const std::string& line, std::vector<std::uint64_t>& pages) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line.rfind("==", 0) == 0) return true;
  char kind = line[start];
  if (kind != 'I' && kind != 'L' && kind != 'S' && kind != 'M') return false;
  size_t at = line.find_first_not_of(" \t", start + 1);
  size_t digits = at;
  std::uint64_t address = 0, length = 0;
  for (; at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])); ++at)
    address = address * 16 + std::stoull(line.substr(at, 1), nullptr, 16);
  if (at == digits || at - digits > 16 || at >= line.size() || line[at] != ',') return false;
  digits = ++at;
  for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && at - digits < 6;
       ++at)
    length = length * 10 + std::uint64_t(line[at] - '0');
  if (line.find_first_not_of(" \t", at) != std::string::npos || at == digits || length == 0 ||
      length > 65536 || address + (length - 1) < address)
    return false;
  for (std::uint64_t page = address >> 12; page <= (address + length - 1) >> 12; ++page)
    pages.push_back(page);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChoppedSource source(data, size);
  study::LineReader lines(source, 256);
  std::vector<std::uint64_t> expected;
  long long bad_line = 0, number = 0;
  std::istringstream text(source.text());
  for (std::string line; !bad_line && std::getline(text, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 256 || !reference_line(line, expected)) bad_line = number;
  }
  study::References refs;
  try {
    refs = study::parse_trace(lines, 4096);
  } catch (const study::InputError& error) {
    check_message(error);
    check(bad_line > 0 &&
          std::string(error.what()).rfind("line " + std::to_string(bad_line), 0) == 0);
    return 0;
  }
  check(bad_line == 0 && refs.ids.size() == expected.size());
  for (size_t i = 0; i < expected.size(); ++i) check(refs.pages[refs.ids[i]] == expected[i]);
  for (study::PagingPolicy policy : {study::PagingPolicy::lru, study::PagingPolicy::opt})
    check(study::count_faults(policy, refs, 2, {}) <= study::count_faults(policy, refs, 1, {}));
  return 0;
}

// The text streams' inner loops: every path this processor has (portable,
// SSE2, AVX2) against plain byte-at-a-time references, on blocks of every
// byte value cut at any length and place (lanes and vector edges included).
// Each output goes into a heap block of exactly the room the kernel asks
// for, so a store past that room is caught; the counts start anywhere below
// 2^62, so a count kept in too narrow a lane shows.
#include "textfile/vector/textfast.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/text_references.h"

namespace {

using textfast::Path;

void check(bool ok) {
  if (!ok) std::abort();
}

bool unchanged_when_written(const std::string& block) {
  for (std::size_t i = 0; i < block.size(); i++) {
    if (block[i] == '\r' && (i + 1 == block.size() || block[i + 1] != '\n')) return false;
    if (block[i] == '\n' && (i == 0 || block[i - 1] != '\r')) return false;
  }
  return true;
}

// Runs one kernel into exactly "room" bytes and returns what it stored.
template <typename Kernel>
std::string formed(Kernel kernel, const std::string& block, std::size_t room) {
  auto out = std::make_unique<unsigned char[]>(room == 0 ? 1 : room);
  auto from = std::make_unique<unsigned char[]>(block.size() == 0 ? 1 : block.size());
  std::memcpy(from.get(), block.data(), block.size());
  unsigned char* end = kernel(from.get(), block.size(), out.get());
  check(end >= out.get() && end <= out.get() + room);
  return std::string(reinterpret_cast<char*>(out.get()), static_cast<std::size_t>(end - out.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider choices(data, size);
  textfast::Counts start;
  start.words = choices.ConsumeIntegralInRange<std::uint64_t>(0, 1ull << 62);
  start.lines = choices.ConsumeIntegralInRange<std::uint64_t>(0, 1ull << 62);
  start.letters = choices.ConsumeIntegralInRange<std::uint64_t>(0, 1ull << 62);
  // The block, or many copies of it: long runs without a line end, and more
  // than a narrow lane counter holds.
  std::string piece = choices.ConsumeRemainingBytesAsString();
  std::string block = piece;
  if (piece.size() > 1 && piece[0] == '\x7f' && piece[1] == '\x7f')
    while (block.size() < 40000) block += piece;
  block.erase(std::remove(block.begin(), block.end(), '\x1a'),
              block.end());  // no Ctrl-Z in a block

  textfast::Counts expected = start;
  for (unsigned char c : block) {
    expected.words += c == ' ' || c == '\n';
    expected.lines += c == '\n';
    expected.letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    expected.returns += c == '\r';
  }
  std::string read = without_returns(block);

  for (Path path : {Path::portable, Path::sse2, Path::avx2}) {
    if (!textfast::supported(path)) continue;
    const textfast::Kernels& kernels = textfast::kernels(path);
    textfast::Counts counts = start;
    kernels.tally(reinterpret_cast<const unsigned char*>(block.data()), block.size(), counts);
    check(counts.words == expected.words && counts.lines == expected.lines &&
          counts.letters == expected.letters && counts.returns == expected.returns);
    check(kernels.unchanged_when_written(reinterpret_cast<const unsigned char*>(block.data()),
                                         block.size()) == unchanged_when_written(block));
    check(formed(kernels.drop_returns, block, block.size()) == read);
    check(formed(kernels.write_form, block, 2 * block.size()) == with_returns(read));
    check(formed(kernels.twice_form, block, 4 * block.size()) == with_returns(doubled(read)));
    check(formed(kernels.widen, read, 2 * read.size()) == with_returns(read));
    // Reading works in place too.
    std::string in_place = block;
    auto* bytes = reinterpret_cast<unsigned char*>(in_place.data());
    unsigned char* end = kernels.drop_returns(bytes, in_place.size(), bytes);
    check(std::string(in_place.data(), static_cast<std::size_t>(end - bytes)) == read);
  }
  return 0;
}

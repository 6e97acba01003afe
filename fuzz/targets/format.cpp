// The formatter against snprintf, and the quoting of answers against a plain
// byte-by-byte reference. A format is built of literal text and directives
// (%d %c %s %f %% with any width), filled with values of every kind the
// programs print: the 16-bit range, sums far beyond it, ratios and averages.
#include "console/format.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::string c_format(const char* directive, auto value) {
  int length = std::snprintf(nullptr, 0, directive, value);
  check(length >= 0);
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), directive, value);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string reference_quote(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < 40; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out += c >= 0x20 && c <= 0x7e ? std::string(1, static_cast<char>(c)) : c_format("\\x%02X", c);
  }
  return text.size() > 40 ? out + "..." : out;
}

// Every 16-bit value in the widths the tables use, once per run of the fuzzer.
int check_every_short() {
  for (int value = -32768; value <= 32767; value++)
    for (int width : {0, 1, 5, 6, 10}) {
      std::string directive = "%" + (width ? std::to_string(width) : "") + "d";
      FormatArg arg(static_cast<short>(value));
      check(format_text(directive.c_str(), &arg, 1) == c_format(directive.c_str(), value));
    }
  return 0;
}

double a_real(FuzzedDataProvider& choices) {
  switch (choices.ConsumeIntegralInRange(0, 3)) {
    case 0:  // an average: a sum over a count
      return static_cast<double>(choices.ConsumeIntegral<int>()) /
             choices.ConsumeIntegralInRange(1, 32767);
    case 1:  // a ratio of faults to references
      return static_cast<double>(choices.ConsumeIntegralInRange(0, 32767)) /
             choices.ConsumeIntegralInRange(1, 32767);
    case 2:
      return choices.ConsumeFloatingPointInRange(-1e12, 1e12);
    default:
      return choices.ConsumeFloatingPoint<double>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int every_short_checked = check_every_short();
  (void)every_short_checked;
  FuzzedDataProvider choices(data, size);

  if (choices.ConsumeBool()) {
    std::string text = choices.ConsumeRandomLengthString(200);
    std::string quoted = quote_answer(text);
    check(quoted == reference_quote(text));
    for (char c : quoted) check(c >= 0x20 && c <= 0x7e);  // nothing that can drive a terminal
    return 0;
  }

  std::string format, expected;
  std::vector<std::string> texts;  // kept alive for the FormatArgs pointing into them
  texts.reserve(16);
  std::vector<FormatArg> args;
  for (int field = 0; field < 16 && choices.remaining_bytes() > 0; field++) {
    std::string literal = choices.ConsumeRandomLengthString(8);
    literal.erase(std::remove(literal.begin(), literal.end(), '%'), literal.end());
    literal = literal.substr(0, literal.find('\0'));
    format += literal;
    expected += literal;
    std::string width =
        choices.ConsumeBool() ? std::to_string(choices.ConsumeIntegralInRange(0, 40)) : "";
    switch (choices.ConsumeIntegralInRange(0, 6)) {
      case 0: {
        short value = choices.ConsumeIntegral<short>();
        args.emplace_back(value);
        format += "%" + width + "d";
        expected += c_format(("%" + width + "d").c_str(), value);
        break;
      }
      case 1: {
        long long value = choices.ConsumeIntegral<long long>();
        args.emplace_back(value);
        format += "%" + width + "d";
        expected += c_format(("%" + width + "lld").c_str(), value);
        break;
      }
      case 2: {
        int value = choices.ConsumeIntegralInRange(1, 255);
        args.emplace_back(value);
        format += "%" + width + "c";
        expected += c_format(("%" + width + "c").c_str(), value);
        break;
      }
      case 3: {
        texts.push_back(choices.ConsumeRandomLengthString(30));
        texts.back() = texts.back().substr(0, texts.back().find('\0'));
        args.emplace_back(texts.back());
        format += "%" + width + "s";
        expected += c_format(("%" + width + "s").c_str(), texts.back().c_str());
        break;
      }
      case 4:
      case 5: {
        double value = a_real(choices);
        args.emplace_back(value);
        format += "%" + width + "f";
        expected += c_format(("%" + width + "f").c_str(), value);
        break;
      }
      case 6:
        format += "%" + width + "%";
        expected += std::string(width.empty() ? 0 : std::max(0, std::stoi(width) - 1), ' ') + "%";
        break;
    }
  }

  check(format_text(format.c_str(), args.data(), args.size()) == expected);

  // One value too few, or one too many: a programming error, always reported.
  if (!args.empty()) {
    bool thrown = false;
    try {
      format_text(format.c_str(), args.data(), args.size() - 1);
    } catch (const std::invalid_argument&) {
      thrown = true;
    }
    check(thrown);
  }
  bool thrown = false;
  FormatArg extra[] = {FormatArg(1)};
  std::vector<FormatArg> more = args;
  more.push_back(extra[0]);
  try {
    format_text(format.c_str(), more.data(), more.size());
  } catch (const std::invalid_argument&) {
    thrown = true;
  }
  check(thrown);
  return 0;
}

// number_text.h: a whole number in an explanation's sentence, short enough
// that the sentence reads as it will print: "P" + n(k) + " waits " + n(w).
#pragma once

#include <string>

namespace study {

inline std::string n(long long value) {
  return std::to_string(value);
}

}  // namespace study

#include "console/console.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// A program that cannot go on ends with one line naming the reason and status 1,
// never with an abort. (The address sanitizer reports a failed allocation
// itself, so that case runs in the plain build only.)
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ADDRESS_SANITIZER() GTEST_SKIP() << "the sanitizer handles allocations itself"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER()
#endif

namespace {

void allocate_too_much() {
  volatile std::size_t too_much = std::size_t(1) << 62;
  std::vector<char> table(too_much);
  EXPECT_TRUE(table.empty());  // never reached
}

// The one line expected on standard error.
std::string line(const char* reason) {
  return std::string("^") + program_name() + ": " + reason + "\n$";
}

}  // namespace

TEST(ConsoleDeathTest, FailedAllocationIsOneLineAndStatusOne) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  EXPECT_EXIT(allocate_too_much(), testing::ExitedWithCode(1), line("out of memory"));
}

// The runtime ends the program so when an exception leaves main: the
// exception is still the current one.
template <typename Exception>
void end_uncaught(const Exception& error) {
  try {
    throw error;
  } catch (...) {
    std::terminate();
  }
}

TEST(ConsoleDeathTest, UncaughtExceptionIsOneLineAndStatusOne) {
  EXPECT_EXIT(end_uncaught(std::bad_alloc()), testing::ExitedWithCode(1), line("out of memory"));
  EXPECT_EXIT(end_uncaught(std::runtime_error("the table is broken")), testing::ExitedWithCode(1),
              line("the table is broken"));
  EXPECT_EXIT(end_uncaught(42), testing::ExitedWithCode(1), line("stopped by an unexpected error"));
}

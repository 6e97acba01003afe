// The comparisons' entry points for the browser edition: the input as text,
// the options as a struct, each form as a string, bad input as InputError.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "study/compare/compare.h"
#include "study/inputs/input_error.h"

namespace {

using study::Family;

// This reference string is the classic case for FIFO: 9 faults with 3 frames but 10 with 4. The
// range "3-4" puts both counts in one comparison, which is what lets the anomaly be found.
TEST(StudyCompare, PagingJsonFlagsBeladysAnomaly) {
  study::CompareOptions options;
  options.policies = {"fifo"};
  options.frames = "3-4";
  const auto json = nlohmann::json::parse(
      study::compare_json(Family::paging, "1 2 3 4 1 2 5 1 2 3 4 5\n", options));
  EXPECT_EQ(json["belady"][0]["more_faults"], 10);
  EXPECT_EQ(json["belady"][0]["faults"], 9);
}

TEST(StudyCompare, EveryFamilyInEveryForm) {
  study::CompareOptions options;
  // One options struct goes to all four families, so a head position set for the disk must not
  // upset the other three.
  options.disk.head = 53;
  const std::pair<Family, const char*> inputs[] = {
      {Family::sched, "P1 0 8\nP2 1 4\n"},
      {Family::paging, "7 0 1 2 0 3\n"},
      {Family::disk, "98 183 37 122 14 124 65 67\n"},
      {Family::deadlock, "available 1\nprocess A allocation 0 max 1\nrequest A 1\n"}};
  for (const auto& [family, input] : inputs) {
    EXPECT_NE(study::compare_text(family, input, options).find("Rules: "), std::string::npos);
    EXPECT_NO_THROW(nlohmann::json::parse(study::compare_json(family, input, options)));
    EXPECT_NE(study::compare_csv(family, input, options).find(','), std::string::npos);
    // rfind with position 0 can match only at the start, so this asks that the SVG begin with its
    // XML declaration.
    EXPECT_EQ(study::compare_svg(family, input, options).rfind("<?xml", 0), 0u);
  }
}

TEST(StudyCompare, BadInputAndBadOptionsThrowOneLine) {
  study::CompareOptions options;
  EXPECT_THROW(study::compare_text(Family::sched, "P1 0 x\n", options), study::InputError);
  // The workload is valid from here on, so only the policy name can cause the throw, and the type
  // must be OptionError, not InputError.
  options.policies = {"lru"};
  EXPECT_THROW(study::compare_text(Family::sched, "P1 0 1\n", options), study::OptionError);
  // Without this the leftover policy would stay set, and the frames value would not be the only
  // change under test.
  options.policies.clear();
  options.frames = "0";
  EXPECT_THROW(study::compare_text(Family::paging, "1 2\n", options), study::OptionError);
}

}  // namespace

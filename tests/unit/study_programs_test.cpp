// The descriptions' dialogue reader: values taken in the dialogue's order,
// repetitions opened by their counts, looked up by role.
#include <gtest/gtest.h>

#include <deque>

#include "study/programs/dialogue.h"
#include "study/programs/figures.h"

namespace {

// Hands out the given texts as the fields ask, recording the labels asked for.
class Typed : public study::ValueSource {
 public:
  explicit Typed(std::deque<std::string> texts) : texts_(std::move(texts)) {}
  std::optional<study::Value> next(const study::Field& field) override {
    // Running out is reported before the label is recorded, so labels holds only the fields that
    // got a text.
    if (texts_.empty()) return std::nullopt;
    labels.push_back(field.label);
    std::string text = texts_.front();
    texts_.pop_front();
    // A word keeps 0 as its number. Other kinds go through std::stoi, which throws on text without
    // a leading number, so the texts must match the order in which the description asks.
    return field.kind == study::ValueKind::word ? study::Value{0, text}
                                                : study::Value{std::stoi(text), text};
  }
  std::vector<std::string> labels;

 private:
  std::deque<std::string> texts_;
};

TEST(StudyPrograms, ANestedDialogueIsReadInItsOrderAndLookedUpByRole) {
  // Two directories: "dos" with 1 file, then "usr" with 2. The inner count is read anew for each
  // directory, so a wrong repeat would shift the texts that follow.
  Typed typed({"2", "dos", "1", "a.c", "usr", "2", "b.c", "c.c"});
  const auto answers = study::read_dialogue(*study::description_of("usercat"), typed);
  ASSERT_TRUE(answers);
  const auto& directories = answers->each("directories");
  ASSERT_EQ(directories.size(), 2u);
  EXPECT_EQ(directories[1].word("directory"), "usr");
  EXPECT_EQ(directories[1].words("name"), (std::vector<std::string>{"b.c", "c.c"}));
  // Asked of the whole dialogue, a role gathers its values across the directories in reading
  // order; asked of one directory, it gives that one's only.
  EXPECT_EQ(answers->words("name"), (std::vector<std::string>{"a.c", "b.c", "c.c"}));
  EXPECT_EQ(typed.labels[2], "the number of files");
  EXPECT_EQ(typed.labels[3], "a file name");
}

TEST(StudyPrograms, ACountRepeatsNoMoreThanTheTablesHoldAndANegativeOneNever) {
  std::deque<std::string> texts = {"40"};
  // With 60 texts for a count of 40, the 25 pages expected below must come from the table's limit
  // and not from a lack of input.
  texts.insert(texts.end(), 60, "7");
  Typed many(texts);
  const auto pages = study::read_dialogue(*study::description_of("agedpg"), many);
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->numbers("page").size(), 25u);
  // A count of -3 opens no repetition and takes no texts for it, so the "4" goes straight to the
  // quantum.
  Typed none({"-3", "4"});
  const auto jobs = study::read_dialogue(*study::description_of("turnque"), none);
  ASSERT_TRUE(jobs);
  EXPECT_TRUE(jobs->each("jobs").empty());
  EXPECT_EQ(jobs->number("quantum"), 4);
}

TEST(StudyPrograms, ADialogueThatRunsShortGivesNothing) {
  // The texts end after "B", with the second item unfinished; the result is then empty and holds
  // no partial answers.
  Typed short_of_one({"2", "A", "3", "B"});
  EXPECT_FALSE(study::read_dialogue(*study::description_of("inorder"), short_of_one));
}

TEST(StudyPrograms, FiguresAreFoundAsTheDescriptionSays) {
  const auto& safechk = *study::description_of("safechk");
  auto found = study::find_figures(
      safechk, "\nprocess 2 is satisfied\na[0]=3\t\nprocess 1 is satisfie\nUnsafe state occurs.\n");
  EXPECT_EQ(found["satisfied"], (std::vector<std::string>{"2"}));
  EXPECT_EQ(found["verdict"], (std::vector<std::string>{"Unsafe state occurs."}));
  const auto& dupargs = *study::description_of("dupargs");
  EXPECT_EQ(study::find_figures(dupargs, "not success")["outcome"],
            (std::vector<std::string>{"not success"}));
  const auto& rarepg = *study::description_of("rarepg");
  // The first row loses its leading blanks but keeps its empty cell. The second ends at the last
  // bar before the x, and "|_3_" has no closing bar, so it gives no row.
  EXPECT_EQ(study::find_figures(rarepg, "   7\n   |_7_|_ _|\n|_1_|_-2_|x|_3_")["frames"],
            (std::vector<std::string>{"|_7_|_ _|", "|_1_|_-2_|"}));
}

}  // namespace

/*
 * Checks the making, marking and printing of exercises, and the reading of a program's printed
 * figures. A problem follows entirely from topic, course seed, student and count, so a test can
 * call problem_set again to learn the answers that the page functions, worksheets and keys should
 * agree with. Marking keeps state: answers go in by problem and cell number, each gets a verdict,
 * and the count of right answers and any mistake recognised are read afterwards. rules_shown works
 * apart from this, comparing a program's output with its input to name the wrong rules it follows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "practice/marking.h"
#include "practice/page_api.h"
#include "practice/sheet_html.h"
#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/mistakes/diagnosis.h"

using namespace practice;

namespace {

using Rules = std::vector<std::string>;

// Everything a problem asks and answers, in one text, for the pinned digest.
std::string problem_text(const Problem& problem) {
  // The digests rest on this exact layout, so a changed separator changes them like a changed
  // problem. Steps and explanations are left out and can be reworded without moving a digest.
  std::string text = problem.topic + "\n";
  for (const auto& line : problem.given) text += line + "\n";
  for (const auto& cell : problem.cells)
    text += cell.row + "|" + cell.column + "|" + cell.value + "\n";
  for (const auto& rule : problem.wrong_rules) {
    text += rule.mistake + ":";
    for (const auto& value : rule.values) text += " " + value;
    text += "\n";
  }
  return text;
}

std::vector<std::string> answers_of(const Problem& problem) {
  std::vector<std::string> values;
  for (const auto& cell : problem.cells) values.push_back(cell.value);
  return values;
}

// Answers every cell of the problems with the given values; the verdicts.
std::vector<std::string> follow(Marking& marking,
                                const std::vector<std::vector<std::string>>& values) {
  // Position in values doubles as problem and cell number, so the lists must start at the first
  // problem and cell with no gaps. The marking is changed and can be questioned afterwards.
  std::vector<std::string> verdicts;
  for (size_t p = 0; p < values.size(); p++)
    for (size_t c = 0; c < values[p].size(); c++)
      verdicts.push_back(marking.answer(p, c, values[p][c]));
  return verdicts;
}

// Reads the names off one problem and lets them stand for the whole topic, which holds only if the
// topic's problems list the same mistakes. The topic must exist, as the lookup is dereferenced at
// once.
std::vector<std::string> rule_names(const std::string& topic) {
  std::vector<std::string> names;
  const auto problems = problem_set(*topic_named(topic), "1", "", 1);
  for (const auto& rule : problems[0].wrong_rules) names.push_back(rule.mistake);
  return names;
}

}  // namespace

namespace {

// The memory topics have a digest of their own, so the others' stays as it was.
bool memory_topic(const Topic& topic) {
  return topic.name.rfind("alloc:", 0) == 0 || topic.name.rfind("translate:", 0) == 0;
}

// Joins two problems of each topic in the group, in the order topics() gives them. A new topic
// therefore changes its own group's digest and leaves the other alone.
std::uint64_t digest_of_topics(bool memory) {
  std::string all;
  for (const Topic& topic : topics())
    if (memory_topic(topic) == memory)
      for (const Problem& problem : problem_set(topic, "course-2026", "s1234", 2))
        all += problem_text(problem);
  return hash_text(all);
}

}  // namespace

TEST(Practice, SameSeedSameProblemsOnEveryMachine) {
  // A mismatch means the same seed no longer gives the same problems, so a sheet printed earlier
  // could stop matching a key made now.
  EXPECT_EQ(digest_of_topics(false), 14186719091992398980ULL);
  EXPECT_EQ(digest_of_topics(true), 11583748730523386916ULL);
}

TEST(Practice, AStudentOrTheCourseSeedMakesOtherProblems) {
  const Topic& topic = *topic_named("sched:rr");
  const auto course = problem_text(problem_set(topic, "7", "", 1)[0]);
  EXPECT_NE(course, problem_text(problem_set(topic, "7", "ann", 1)[0]));
  EXPECT_NE(course, problem_text(problem_set(topic, "8", "", 1)[0]));
  EXPECT_EQ(problem_text(problem_set(topic, "7", "ann", 1)[0]),
            problem_text(problem_set(topic, "7", "ann", 1)[0]));
}

TEST(Practice, ProblemsFitOnPaper) {
  struct Size {
    std::string family;
    std::string row_word;
    size_t low, high;
  };
  const std::vector<Size> sizes = {{"sched:", "P", 3, 6},
                                   {"paging:", "reference ", 8, 16},
                                   {"disk:", "request served", 4, 8},
                                   {"deadlock", "finishing", 3, 5}};
  for (const Topic& topic : topics())
    for (const Size& size : sizes) {
      // A topic matching none of the listed families, such as an alloc: one, passes through
      // unchecked.
      if (topic.name.rfind(size.family, 0) != 0) continue;
      for (const Problem& problem : problem_set(topic, "size", "", 20)) {
        size_t rows = 0;
        // Counts cells by a word in the row's name. The movement column is left out because a row
        // may have a second cell there and would count twice.
        for (const auto& cell : problem.cells)
          rows += cell.row.find(size.row_word) != std::string::npos && cell.column != "movement";
        EXPECT_GE(rows, size.low) << topic.name;
        EXPECT_LE(rows, size.high) << topic.name;
      }
    }
}

TEST(Practice, TheRightStudentScoresFullMarksOnEveryTopic) {
  for (const Topic& topic : topics()) {
    const auto problems = problem_set(topic, "right", "", 5);
    Marking marking(problems);
    std::vector<std::vector<std::string>> values;
    for (const auto& problem : problems) values.push_back(answers_of(problem));
    for (const auto& verdict : follow(marking, values)) EXPECT_EQ(verdict, "right") << topic.name;
    EXPECT_EQ(marking.right_answers(), marking.cells()) << topic.name;
    EXPECT_FALSE(marking.mistake()) << topic.name;
  }
}

// A student who follows a wrong rule on every cell of three problems is told
// that rule, and no other, for some seed among the first hundred.
TEST(Practice, EachUsualMistakeIsNamedAndNoOther) {
  for (const Topic& topic : topics()) {
    const auto names = rule_names(topic.name);
    EXPECT_GE(names.size(), 3u) << topic.name;
    for (const auto& name : names) {
      bool named = false;
      // One seed's problems may not tell a rule from the others, so the search goes on until a
      // seed names it, up to 100.
      for (int seed = 1; seed <= 100 && !named; seed++) {
        const auto problems = problem_set(topic, std::to_string(seed), "", 3);
        Marking marking(problems);
        std::vector<std::vector<std::string>> values;
        for (const auto& problem : problems)
          for (const auto& rule : problem.wrong_rules)
            if (rule.mistake == name) values.push_back(rule.values);
        bool other = false;
        for (const auto& verdict : follow(marking, values)) {
          if (verdict.rfind("mistake: ", 0) != 0) continue;
          // The semicolon ends the name in the verdict, so a rule whose name merely begins with
          // this one does not pass for it.
          other = other || verdict.rfind("mistake: " + name + ";", 0) != 0;
          named = true;
        }
        // Checked for each seed tried, so a wrong naming fails the test even if a later seed names
        // the rule correctly.
        EXPECT_FALSE(other) << topic.name << " " << name << " seed " << seed;
        named = named && marking.mistake() == name;
      }
      EXPECT_TRUE(named) << topic.name << ": " << name;
    }
  }
}

TEST(Practice, AWrongAnswerGetsTheRightValueAndItsStep) {
  const auto problems = problem_set(*topic_named("sched:fcfs"), "1", "", 1);
  Marking marking(problems);
  const Cell& first = problems[0].cells[0];
  // Relies on the first cell being a whole number: 3 becomes 31, readable but wrong, whereas an
  // extra decimal could still be accepted.
  EXPECT_EQ(marking.answer(0, 0, first.value + "1"),
            "wrong: the right value is " + first.value + ": " + first.step);
  EXPECT_EQ(marking.right_answers(), 0);
  // A second answer to the same cell replaces the first, so the count goes from 0 to 1.
  EXPECT_EQ(marking.answer(0, 0, first.value), "right");
  EXPECT_EQ(marking.right_answers(), 1);
}

TEST(Practice, AnswersAreReadAsAMarkerWould) {
  struct Row {
    AnswerKind kind;
    std::string answer, value;
    bool same;
  };
  // Leniency ends where the value would change or blur: a comma may stand for the decimal point
  // and extra decimals are accepted, but 4.3 is too coarse for 4.33; pages may be separated by
  // commas or bars, yet their order and the empty frame count.
  const std::vector<Row> rows = {
      {AnswerKind::whole, " 12 ", "12", true},      {AnswerKind::whole, "12.0", "12", false},
      {AnswerKind::whole, "", "0", false},          {AnswerKind::decimal, "4.33", "4.33", true},
      {AnswerKind::decimal, "4,333", "4.33", true}, {AnswerKind::decimal, "4.3", "4.33", false},
      {AnswerKind::decimal, "4", "4.00", true},     {AnswerKind::decimal, "nan", "4.00", false},
      {AnswerKind::pages, "7,0,-", "7 0 -", true},  {AnswerKind::pages, "|7|0|.|", "7 0 -", true},
      {AnswerKind::pages, "7 0", "7 0 -", false},   {AnswerKind::pages, "0 7 -", "7 0 -", false},
      {AnswerKind::name, "p2", "P2", true},         {AnswerKind::name, "2", "P2", true},
      {AnswerKind::name, "P3", "P2", false},        {AnswerKind::name, "None", "none", true},
      {AnswerKind::yes_no, "Y", "yes", true},       {AnswerKind::yes_no, "unsafe", "no", true},
      {AnswerKind::yes_no, "maybe", "no", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(same_answer(row.kind, row.answer, row.value), row.same)
        << row.answer << " against " << row.value;
}

TEST(Practice, ThePageGetsTheProblemWithoutItsKeyAndChecksCells) {
  // Index 1 here and number 2 in the calls below are the same problem: the page functions count
  // from 1.
  const auto problem = problem_set(*topic_named("paging:fifo"), "9", "ann", 2)[1];
  const auto shown = nlohmann::json::parse(problem_json("paging:fifo", "9", "ann", 2));
  EXPECT_EQ(shown["given"], nlohmann::json(problem.given));
  ASSERT_EQ(shown["cells"].size(), problem.cells.size());
  EXPECT_FALSE(shown["cells"][0].contains("value"));

  // A page number no frame can hold is wrong; a word is no answer at all.
  nlohmann::json answers =
      nlohmann::json::array({problem.cells[0].value, nullptr, "99 99 99", "nonsense"});
  // The topic, seed, student and number go in with the answers; the key is worked out again from
  // them rather than taken from the page.
  const auto checked =
      nlohmann::json::parse(check_json("paging:fifo", "9", "ann", 2, answers.dump()));
  EXPECT_EQ(checked["verdicts"][0], "right");
  // A null stands for a cell not yet filled in and comes back as null, neither right nor wrong.
  EXPECT_TRUE(checked["verdicts"][1].is_null());
  EXPECT_EQ(checked["verdicts"][2].get<std::string>().rfind("wrong: the right value is ", 0), 0u);
  EXPECT_EQ(checked["verdicts"][3], "pages apart by blanks, - for an empty frame, please");
  EXPECT_EQ(checked["right"], 1);
  EXPECT_TRUE(checked["explanation"].is_null());

  EXPECT_EQ(nlohmann::json::parse(key_json("paging:fifo", "9", "ann", 2))["values"],
            nlohmann::json(answers_of(problem)));
  // An unknown topic and broken JSON both come back as an object with an error field rather than
  // as an exception.
  EXPECT_TRUE(nlohmann::json::parse(problem_json("paging:none", "9", "", 1)).contains("error"));
  EXPECT_TRUE(nlohmann::json::parse(check_json("paging:fifo", "9", "", 1, "{")).contains("error"));
}

TEST(Practice, TheWorksheetHasBlankCellsAndTheKeyTheirValues) {
  const auto problems = problem_set(*topic_named("disk:sstf"), "3", "", 2);
  const SheetHeading heading{"disk:sstf", "", sheet_id(problems, "")};
  const std::string sheet = worksheet_html(problems, heading);
  const std::string key = key_html(problems, heading);
  size_t blanks = 0;
  for (size_t at = sheet.find("class=\"blank\""); at != std::string::npos;
       at = sheet.find("class=\"blank\"", at + 1))
    blanks++;
  EXPECT_EQ(blanks, problems[0].cells.size() + problems[1].cells.size());
  EXPECT_EQ(sheet.find(problems[0].explanation[0]), std::string::npos);
  EXPECT_NE(key.find("<td>" + problems[0].cells[0].value + "</td>"), std::string::npos);
  EXPECT_NE(key.find("<li>" + problems[1].explanation[0] + "</li>"), std::string::npos);
  EXPECT_EQ(key.find("http"), std::string::npos);  // nothing to fetch
}

// The search resumes one character after each match, so overlapping matches count as well; a text
// without the part gives 0.
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

TEST(Practice, ASchedulingSheetLeavesRoomForEachTurnaroundAndTheChart) {
  const auto problems = problem_set(*topic_named("sched:rr"), "week5", "s1", 1);
  const Problem& problem = problems[0];
  const SheetHeading heading{"sched:rr", "s1", sheet_id(problems, "s1")};
  const std::string sheet = worksheet_html(problems, heading);
  const std::string key = key_html(problems, heading);
  const size_t jobs = problem.workings.size();
  ASSERT_EQ(jobs + 2, problem.cells.size());  // each job's waiting, then two averages
  EXPECT_EQ(occurrences(sheet, "class=\"work\""), jobs);
  EXPECT_EQ(occurrences(sheet, "class=\"blank\""), problem.cells.size());
  EXPECT_EQ(occurrences(sheet, "class=\"none\""), 0u);  // every row has every column
  EXPECT_EQ(occurrences(key, "class=\"work\""), 0u);
  EXPECT_NE(key.find("<td>" + problem.workings[0].value + "</td>"), std::string::npos);
  EXPECT_NE(sheet.find("<svg class=\"grid\""), std::string::npos);
  EXPECT_NE(sheet.find("Name: "), std::string::npos);
  // The sheet and its key share an id, and neither tells the seed.
  EXPECT_NE(sheet.find("Sheet " + heading.id), std::string::npos);
  EXPECT_NE(key.find("Sheet " + heading.id), std::string::npos);
  EXPECT_EQ(sheet.find("week5"), std::string::npos);
  EXPECT_EQ(key.find("week5"), std::string::npos);
  EXPECT_NE(sheet_id(problems, "s1"),
            sheet_id(problem_set(*topic_named("sched:rr"), "week6", "s1", 1), "s1"));
}

TEST(Practice, AnySafeOrderIsRightAndNamesNoMistake) {
  // A problem whose state lets the processes finish in more than one order.
  std::optional<Problem> found;
  // Tries seeds until a state allows at least two orders. The problem is copied out, since the set
  // it comes from lasts only for the statement.
  for (int seed = 1; !found && seed < 200; seed++) {
    auto problem = problem_set(*topic_named("deadlock"), std::to_string(seed), "", 1)[0];
    if (problem.any_order && problem.any_order->orders.size() > 1) found = problem;
  }
  ASSERT_TRUE(found);
  const Problem& problem = *found;
  const AnyOrder& any = *problem.any_order;
  // The first order listed is the one the stated rule gives; the last is taken as the different
  // one.
  const auto& rule = any.orders.front();
  const auto& other = any.orders.back();
  ASSERT_NE(rule, other);
  std::string rule_text;
  for (const auto& name : rule) rule_text += (rule_text.empty() ? "" : " ") + name;

  Marking marking({problem});
  for (size_t c = 0; c < any.first; c++)
    EXPECT_EQ(marking.answer(0, c, problem.cells[c].value), "right");
  for (size_t k = 0; k < other.size(); k++) {
    // The whole other order goes in position by position; where it happens to agree with the rule
    // the verdict is plain, elsewhere it says which order the rule gives.
    const std::string verdict = marking.answer(0, any.first + k, other[k]);
    if (other[k] == rule[k])
      EXPECT_EQ(verdict, "right");
    else
      EXPECT_EQ(verdict, "right: a safe order (the rule stated gives " + rule_text + ")");
  }
  EXPECT_EQ(marking.right_answers(), int(any.first + other.size()));
  EXPECT_FALSE(marking.mistake());

  // An order no state allows is still wrong: the rule's last process first,
  // when it could not start.
  Marking wrong({problem});
  const std::string verdict = wrong.answer(0, any.first, "P9");
  EXPECT_EQ(verdict.rfind("wrong: the right value is " + rule[0], 0), 0u) << verdict;
}

TEST(Practice, AnAnswerThatCannotBeReadIsAskedForAgain) {
  const Cell number{"P1", "waiting time", AnswerKind::whole, "3", ""};
  const Cell average{"average", "waiting time", AnswerKind::decimal, "2.50", ""};
  const Cell frames{"reference 1 (page 7)", "frames", AnswerKind::pages, "7 - -", ""};
  // The same kind as the frames cell, yet a dash is refused here and the request speaks of
  // numbers, so the kind alone does not settle the wording.
  const Cell need{"P1", "need", AnswerKind::pages, "1 1 2", ""};
  const Cell safe{"the state", "safe", AnswerKind::yes_no, "yes", ""};
  const Cell name{"1st to finish", "process", AnswerKind::name, "P2", ""};
  // A request of nullopt means the answer can be read, right or wrong: 9 is not asked for again
  // though the value is 3. The table refers to the cells above, so they must outlive it.
  const struct {
    const Cell& cell;
    const char* answer;
    std::optional<std::string> request;
  } table[] = {
      {number, "abc", "a whole number, please"},
      {number, "", "a whole number, please"},
      {number, "9", std::nullopt},
      {average, "x.5", "a number, please"},
      {average, "2,5", std::nullopt},
      {frames, "", "pages apart by blanks, - for an empty frame, please"},
      {frames, "7 x -", "pages apart by blanks, - for an empty frame, please"},
      {frames, "1 2 3", std::nullopt},
      {need, "1 - 2", "numbers apart by blanks, please"},
      {safe, "maybe", "yes or no, please"},
      {safe, "No", std::nullopt},
      {name, "  ", "an answer, please"},
      {name, "P9", std::nullopt},
  };
  for (const auto& row : table)
    EXPECT_EQ(request_again(row.cell, row.answer), row.request) << row.answer;
  EXPECT_EQ(question_of(average), "average, waiting time (two decimals)?");
  EXPECT_EQ(question_of(frames),
            "reference 1 (page 7), frames (pages in frame order, - for an empty frame)?");
  EXPECT_EQ(question_of(number), "P1, waiting time?");
}

TEST(Practice, TheGraderNamesTheRuleAProgramsFiguresFollow) {
  // Bursts of 5, 3 and 8 in order of arrival: the waiting times are 0, 5 and 8, which add up to 13
  // and average 4.333, and the turnaround times 5, 8 and 16, which add up to 29 and average 9.667.
  const std::string answers = "3\nP1\n5\nP2\n3\nP3\n8\n";
  const std::string head =
      "enter no of processes:enter process1 name: enter process time: enter process2 name: "
      "enter process time: enter process3 name: enter process time:   PROCESS NAME\t\t  Burst "
      "TIME\t\t   WAITING TIME\n";
  auto rows = [&](int a, int b, int c, const std::string& tail) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "       P1\t               5\t   \t%10d\n       P2\t               3\t   \t%10d\n"
                  "       P3\t               8\t   \t%10d\n",
                  a, b, c);
    return head + text + tail;
  };
  const auto right = rows(0, 5, 8, "total waiting time=13\n avg waiting time=4.333333");
  const auto turnaround = rows(5, 8, 16, "total waiting time=29\n avg waiting time=9.666667");
  // 13 / 3 in whole numbers is 4, so the rows are right and only the average betrays the rule.
  const auto whole = rows(0, 5, 8, "total waiting time=13\n avg waiting time=4.000000");
  EXPECT_EQ(rules_shown("inorder", answers, right), Rules{});
  EXPECT_EQ(rules_shown("inorder", answers, turnaround), Rules{"turnaround taken as waiting"});
  EXPECT_EQ(rules_shown("inorder", answers, whole), Rules{"the averages by whole-number division"});
  // Figures that follow no known rule give an empty list, as does input that cannot be read in the
  // next check.
  EXPECT_EQ(rules_shown("inorder", answers, rows(1, 2, 3, "")), Rules{});
  EXPECT_EQ(rules_shown("inorder", "3\nP1\nfive\n", turnaround), Rules{});
  EXPECT_EQ(rules_shown("texttaly", "notes.txt\n", turnaround), Rules{});
}

// The grader reads a case as its program's description does: inorder takes
// ten processes, so a case at that capacity is diagnosed too.
TEST(Practice, TheGraderReadsAsManyProcessesAsTheProgramTakes) {
  std::string answers = "10\n", turnaround = "  PROCESS NAME\t\t  Burst TIME\t\t   WAITING TIME\n";
  // Ten jobs of burst 1 finish at 1 to 10, so the printed column holds the turnaround times, with
  // sum 55 and average 5.5.
  for (int i = 1; i <= 10; i++) {
    answers += "P" + std::to_string(i) + " 1\n";
    char row[64];
    std::snprintf(row, sizeof row, "%9s\t  %14d\t   \t%10d\n", ("P" + std::to_string(i)).c_str(), 1,
                  i);
    turnaround += row;
  }
  turnaround += "total waiting time=55\n avg waiting time=5.500000";
  EXPECT_EQ(rules_shown("inorder", answers, turnaround), Rules{"turnaround taken as waiting"});
  // substr(3) drops the leading 10 and its line feed, leaving a count of 11 over ten processes.
  EXPECT_EQ(rules_shown("inorder", "11\n" + answers.substr(3), turnaround), Rules{});
}

// What a program prints may be anything: a line of 50 KB with no line feed,
// a run of 300 KB of digits. The figures are read with plain scans that
// neither recurse nor backtrack, and a figure buried in the flood still counts.
TEST(Practice, TheGraderReadsFiguresFromAnyOutputInBoundedWork) {
  // 300000 digits exceed each built-in integer type, so a figure this long cannot simply be
  // converted.
  const std::string digits(300000, '7');
  const std::string long_line(50000, 'x');
  const struct {
    const char* program;
    const char* answers;
    std::string printed;
  } floods[] = {
      {"inorder", "3\nP1\n5\nP2\n3\nP3\n8\n", long_line},
      {"inorder", "3\nP1\n5\nP2\n3\nP3\n8\n", "\n" + long_line + " 1 " + digits},
      {"inorder", "3\nP1\n5\nP2\n3\nP3\n8\n", "avg waiting time=" + digits + "." + digits},
      {"agedpg", "3\n1\n2\n3\n", "number of Page Faults=" + digits},
      {"agedpg", "3\n1\n2\n3\n", digits + "page fault ratio=" + std::string(100000, '-')},
      {"safechk", "1\n1\n1\n1\n0\n0\n", "process " + digits + " is satisfie"},
  };
  // None of these prints figures that fit a rule, so the answer has to be an empty list and not a
  // crash or a false match.
  for (const auto& flood : floods)
    EXPECT_EQ(rules_shown(flood.program, flood.answers, flood.printed), Rules{})
        << flood.program << " on " << flood.printed.size() << " bytes";
  // A figure after a flood is still read: the rows of turnaround times, after
  // a 50 KB first line, are "turnaround taken as waiting".
  const std::string rows =
      "\n       P1\t               5\t   \t         5\n       P2\t               3\t   \t    "
      "     8\n       P3\t               8\t   \t        16\n avg waiting time=9.666667";
  EXPECT_EQ(rules_shown("inorder", "3\nP1\n5\nP2\n3\nP3\n8\n", long_line + rows),
            Rules{"turnaround taken as waiting"});
}

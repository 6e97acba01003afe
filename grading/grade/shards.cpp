// shards.cpp: the share of an id, the part a shard writes, and the merge.
#include "grading/grade/shards.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "grading/casework/run.h"

namespace {

// FNV-1a, 64 bits: the same share for the same id on every machine.
std::uint64_t id_hash(const std::string& id) {
  // The product wraps modulo 2^64, as unsigned arithmetic does. Changing either constant, or the
  // order of xor and multiply, moves students to other shards, so parts made before and after the
  // change no longer fit together.
  std::uint64_t hash = 14695981039346656037ull;
  // Taken as unsigned char, a byte above 127 gives the same hash whether or not the platform's
  // char is signed.
  for (unsigned char ch : id) {
    hash ^= ch;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Reads back the texts of verdict_text. "signal" is written for a crash and otherwise left as the
// caller set it.
Verdict verdict_of(const std::string& text, int& signal) {
  if (text == "PASS") return Verdict::pass;
  if (text == "FAIL") return Verdict::fail;
  if (text == "TIMEOUT") return Verdict::timeout;
  if (text == "TOO MUCH OUTPUT") return Verdict::too_much_output;
  // The report holds a signal's name, not its number, so each number from 1 to 64 is named in turn
  // until one matches: on Linux "CRASH SIGSEGV" stops at 11.
  for (int number = 1; number < 65; number++)
    if (text == "CRASH " + signal_name(number)) {
      signal = number;
      return Verdict::crash;
    }
  throw std::runtime_error("no such verdict: " + text);
}

// at() throws for a key that is absent, while value() lets "reason" and "note" be left out.
// read_part turns what is thrown here into an error naming the file.
StudentResult student_of(const nlohmann::json& entry) {
  StudentResult student;
  student.id = entry.at("student").get<std::string>();
  student.max_score = entry.at("max_score").get<double>();
  student.missing = entry.value("reason", "");
  student.note = entry.value("note", "");
  // part_json adds this key to the class report, and merge_parts sorts and checks by it.
  student.position = entry.at("position").get<std::size_t>();
  for (const auto& each : entry.at("cases")) {
    Graded graded;
    graded.name = each.at("name").get<std::string>();
    graded.class_name = each.at("class").get<std::string>();
    graded.weight = each.at("max_score").get<double>();
    graded.verdict = verdict_of(each.at("verdict").get<std::string>(), graded.signal);
    graded.report = each.at("report").get<std::string>();
    graded.seconds = each.at("seconds").get<double>();
    student.results.push_back(std::move(graded));
  }
  return student;
}

struct Part {
  std::string suite_name, visibility;
  Shard shard;
  std::size_t class_size = 0;
  std::vector<StudentResult> students;
};

Part read_part(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that did not open. An empty one gets past this and is refused by the parser
  // below.
  if (!in) throw std::runtime_error("cannot read " + file);
  try {
    const auto json = nlohmann::json::parse(text.str());
    Part part;
    part.suite_name = json.at("suite").get<std::string>();
    part.shard = parse_shard(json.at("shard").at("share").get<std::string>());
    part.class_size = json.at("shard").at("students").get<std::size_t>();
    part.visibility = json.at("shard").at("visibility").get<std::string>();
    for (const auto& entry : json.at("students")) part.students.push_back(student_of(entry));
    return part;
  } catch (const std::exception& bad) {
    // nlohmann-json's messages begin with their own "[json.exception...] ".
    const std::string why = bad.what();
    // "[json.exception.out_of_range.403] key 'suite' not found" is cut to "key 'suite' not found";
    // a message of another kind, such as parse_shard's, is kept whole.
    const auto own = why.starts_with("[json.") ? why.find("] ") : std::string::npos;
    throw std::runtime_error(file + ": not a part of a sharded grading (" +
                             (own == std::string::npos ? why : why.substr(own + 2)) + ")");
  }
}

}  // namespace

Shard parse_shard(const std::string& text) {
  Shard shard;
  char slash = 0, rest = 0;
  std::istringstream in(text);
  // "3/8" gives index 3 and count 8. The last read must fail: in "3/8x" it finds the x, and the
  // text is refused. A number too big for an int fails the read as well.
  const bool read =
      static_cast<bool>(in >> shard.index >> slash >> shard.count) && slash == '/' && !(in >> rest);
  // The stream would skip blanks and accept signs, so " 3/8" and "+3/8" are refused by looking at
  // the text itself.
  if (!read || text.find_first_of(" \t+-") != std::string::npos || shard.index < 1 ||
      shard.count < 1 || shard.index > shard.count || shard.count > 100000)
    throw std::runtime_error("a shard is K/N, 1 <= K <= N <= 100000 (got " + text + ")");
  return shard;
}

bool in_shard(const std::string& id, const Shard& shard) {
  // Remainders count from 0 and shards from 1: with a count of 4, a remainder of 2 belongs to
  // shard 3/4. The count must not be 0, which parse_shard ensures. The default 1/1 takes every id.
  return id_hash(id) % static_cast<std::uint64_t>(shard.count) ==
         static_cast<std::uint64_t>(shard.index - 1);
}

std::string part_json(const std::string& suite_name, const std::string& visibility,
                      const std::vector<StudentResult>& share, const Shard& shard,
                      std::size_t class_size) {
  auto json = nlohmann::json::parse(class_json_report(suite_name, share));
  // "students" is the size of the whole class, not of this share; merge_parts needs it to tell
  // whether anyone is absent.
  json["shard"] = {{"share", std::to_string(shard.index) + "/" + std::to_string(shard.count)},
                   {"students", class_size},
                   {"visibility", visibility}};
  // Entries are paired with "share" by index alone, so class_json_report must keep the order of
  // both students and cases.
  for (std::size_t s = 0; s < share.size(); s++) {
    auto& entry = json["students"][s];
    entry["position"] = share[s].position;
    for (std::size_t c = 0; c < share[s].results.size(); c++)
      entry["cases"][c]["seconds"] = share[s].results[c].seconds;
  }
  return json_text(json);
}

Merged merge_parts(const std::vector<std::string>& files) {
  Merged merged;
  std::set<int> shares;
  std::size_t class_size = 0;
  int count = 0;
  for (const auto& file : files) {
    Part part = read_part(file);
    // The first part sets what the others must agree with.
    if (shares.empty()) {
      merged.suite_name = part.suite_name;
      merged.visibility = part.visibility;
      class_size = part.class_size;
      count = part.shard.count;
    } else if (part.suite_name != merged.suite_name || part.visibility != merged.visibility ||
               part.class_size != class_size || part.shard.count != count) {
      throw std::runtime_error(file +
                               ": a part of another grading (its suite, class or number "
                               "of shards differs)");
    }
    if (!shares.insert(part.shard.index).second)
      throw std::runtime_error(file + ": shard " + std::to_string(part.shard.index) + "/" +
                               std::to_string(count) + " is given twice");
    for (auto& student : part.students) merged.students.push_back(std::move(student));
  }
  // Each index lies in 1 to count and none is repeated, so equal sizes mean that every shard is
  // there. Otherwise the lowest absent one is named.
  if (static_cast<int>(shares.size()) != count) {
    for (int index = 1; index <= count; index++)
      if (!shares.contains(index))
        throw std::runtime_error("shard " + std::to_string(index) + "/" + std::to_string(count) +
                                 " is missing");
  }
  std::sort(merged.students.begin(), merged.students.end(),
            [](const auto& a, const auto& b) { return a.position < b.position; });
  // Once sorted, the positions must run 0, 1, 2 and so on up to the class size. With three
  // students, positions 0, 1, 1 fail at index 2, which catches a student given twice or left out
  // even when the number of students is right.
  bool once_each = merged.students.size() == class_size;
  for (std::size_t s = 0; s < merged.students.size(); s++)
    once_each = once_each && merged.students[s].position == s;
  if (!once_each)
    throw std::runtime_error("the parts do not hold the class's " + std::to_string(class_size) +
                             " students once each");
  return merged;
}

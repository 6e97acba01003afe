// compare.cpp: the line comparison, a Myers diff and the unified form.
#include "compare.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Line {
  std::string key;   // what is compared, after the white-space rule
  std::string text;  // what is shown
  bool ended;        // a line feed follows it
  int number;        // in the bytes, from 1
};

bool is_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

std::vector<Line> lines_of(const std::string& bytes, Whitespace mode) {
  std::vector<Line> lines;
  std::size_t start = 0;
  for (int number = 1; start < bytes.size(); number++) {
    const std::size_t end = bytes.find('\n', start);
    const bool ended = end != std::string::npos;
    std::string text = bytes.substr(start, ended ? end - start : std::string::npos);
    std::string key = text;
    if (mode == Whitespace::exact && !ended) key += '\n';  // "no line end" is a difference
    if (mode == Whitespace::trailing)
      while (!key.empty() && is_space(key.back())) key.pop_back();
    if (mode == Whitespace::all) std::erase_if(key, is_space);
    if (mode != Whitespace::all || !key.empty()) lines.push_back({key, text, ended, number});
    start = ended ? end + 1 : bytes.size();
  }
  if (mode == Whitespace::trailing)
    while (!lines.empty() && lines.back().key.empty()) lines.pop_back();
  return lines;
}

enum class Edit { keep, remove, add };

// Myers' O(ND) diff of the keys, after the common head and tail. A middle
// of more than "longest" lines, or with more than "most" differences, is
// shown as removed and added whole: the time stays O((N + M) D) and the
// memory O(D^2) whatever a program prints.
std::vector<Edit> edits(const std::vector<Line>& a, const std::vector<Line>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head].key == b[head].key) head++;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail].key == b[b.size() - 1 - tail].key)
    tail++;
  const int n = static_cast<int>(a.size() - head - tail),
            m = static_cast<int>(b.size() - head - tail);
  auto same = [&](int x, int y) { return a[head + x].key == b[head + y].key; };

  std::vector<Edit> middle;
  const int most = 1000, longest = 20000;
  const int offset = n + m + 1;
  std::vector<int> v(2 * offset + 1, 0);
  std::vector<std::vector<int>> trace;  // trace[d]: v[-d..d] before step d
  int found = -1;
  for (int d = 0; d <= std::min(n + m, most) && n + m <= longest && found < 0; d++) {
    trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                  ? v[offset + k + 1]
                  : v[offset + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) x++, y++;
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) {
    middle.assign(n, Edit::remove);
    middle.insert(middle.end(), m, Edit::add);
  } else {
    // Walk back from the end through the saved frontiers.
    int x = n, y = m;
    for (int d = found; d > 0; d--) {
      auto before = [&](int k) { return trace[d][k + d]; };
      const int k = x - y;
      const bool down = k == -d || (k != d && before(k - 1) < before(k + 1));
      const int previous_k = down ? k + 1 : k - 1;
      const int previous_x = before(previous_k);
      const int previous_y = previous_x - previous_k;
      while (x > previous_x + (down ? 0 : 1) && y > previous_y + (down ? 1 : 0)) {
        middle.push_back(Edit::keep);
        x--, y--;
      }
      middle.push_back(down ? Edit::add : Edit::remove);
      x = previous_x, y = previous_y;
    }
    while (x > 0 && y > 0) {
      middle.push_back(Edit::keep);
      x--, y--;
    }
    std::reverse(middle.begin(), middle.end());
  }
  std::vector<Edit> all(head, Edit::keep);
  all.insert(all.end(), middle.begin(), middle.end());
  all.insert(all.end(), tail, Edit::keep);
  return all;
}

// A line of the diff; a very long one is cut (the first difference says where).
std::string shown(char mark, const Line& line) {
  const std::size_t widest = 200;
  std::string text(1, mark);
  text += visible(std::string_view(line.text).substr(0, widest));
  text += line.text.size() > widest ? "...\n" : "\n";
  if (!line.ended) text += "\\ no line end at end of output\n";
  return text;
}

// The unified diff: two lines of context, at most 40 lines in all.
std::string unified(const std::vector<Line>& a, const std::vector<Line>& b) {
  const auto script = edits(a, b);
  const int context = 2, room = 40;
  std::string text = "--- expected\n+++ got\n";
  int printed = 0, hidden = 0;
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] == Edit::keep) {
      i++;
      continue;
    }
    // A hunk: from "context" before this change to "context" after the last
    // change that lies within twice the context of the one before.
    std::size_t start = i >= context ? i - context : 0, end = i;
    while (end < script.size()) {
      std::size_t next = end;
      while (next < script.size() && script[next] != Edit::keep) next++;
      std::size_t gap = next;
      while (gap < script.size() && script[gap] == Edit::keep) gap++;
      end = next;
      if (gap == script.size() || gap - next > 2 * context) break;
      end = gap;
    }
    end = std::min(script.size(), end + context);
    // Where the hunk starts on each side.
    std::size_t ai = 0, bi = 0;
    for (std::size_t j = 0; j < start; j++) {
      if (script[j] != Edit::add) ai++;
      if (script[j] != Edit::remove) bi++;
    }
    std::string body;
    int a_count = 0, b_count = 0;
    for (std::size_t j = start; j < end; j++) {
      const char mark = script[j] == Edit::keep ? ' ' : script[j] == Edit::remove ? '-' : '+';
      const Line& line = script[j] == Edit::add ? b[bi + b_count] : a[ai + a_count];
      if (printed < room) {
        body += shown(mark, line);
        printed++;
      } else {
        hidden++;
      }
      if (script[j] != Edit::add) a_count++;
      if (script[j] != Edit::remove) b_count++;
    }
    const int a_first = ai < a.size() ? a[ai].number : (a.empty() ? 0 : a.back().number + 1);
    const int b_first = bi < b.size() ? b[bi].number : (b.empty() ? 0 : b.back().number + 1);
    char header[80];
    std::snprintf(header, sizeof header, "@@ -%d,%d +%d,%d @@\n", a_first, a_count, b_first,
                  b_count);
    if (!body.empty()) text += header + body;
    i = end;
  }
  if (hidden > 0) text += "... " + std::to_string(hidden) + " more lines of the diff\n";
  return text;
}

// Line and column of the first difference (the column only where it means
// the same on both sides).
std::string first_difference(const std::string& expected, const std::string& got,
                             const std::vector<Line>& a, const std::vector<Line>& b,
                             Whitespace mode) {
  if (mode == Whitespace::exact) {
    std::size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at]) at++;
    const std::string before = got.substr(0, at);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const auto column =
        at - (before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i].key == b[i].key) i++;
  const int line = i < b.size() ? b[i].number : (b.empty() ? 1 : b.back().number + 1);
  if (mode == Whitespace::trailing && i < a.size() && i < b.size()) {
    std::size_t column = 0;
    while (column < a[i].key.size() && column < b[i].key.size() &&
           a[i].key[column] == b[i].key[column])
      column++;
    return "line " + std::to_string(line) + ", column " + std::to_string(column + 1);
  }
  return "line " + std::to_string(line);
}

}  // namespace

std::string visible(std::string_view line) {
  std::size_t trailing = line.size();
  while (trailing > 0 && line[trailing - 1] == ' ') trailing--;
  std::string text;
  for (std::size_t i = 0; i < line.size(); i++) {
    const unsigned char ch = line[i];
    char escaped[8];
    if (ch == '\r') {
      text += "\\r";
    } else if (ch == '\t') {
      text += "\\t";
    } else if (ch == '\\') {
      text += "\\\\";
    } else if (ch < 32 || ch > 126 || (ch == ' ' && i >= trailing)) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
      text += escaped;
    } else {
      text += static_cast<char>(ch);
    }
  }
  return text;
}

std::optional<std::string> difference(const std::string& what, const std::string& expected,
                                      const std::string& got, Whitespace mode) {
  if (mode == Whitespace::exact && expected == got) return std::nullopt;
  const auto a = lines_of(expected, mode), b = lines_of(got, mode);
  if (mode != Whitespace::exact &&
      std::equal(a.begin(), a.end(), b.begin(), b.end(),
                 [](const Line& x, const Line& y) { return x.key == y.key; }))
    return std::nullopt;
  return what + " differs: first difference at " + first_difference(expected, got, a, b, mode) +
         "\n" + unified(a, b);
}

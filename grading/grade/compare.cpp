// compare.cpp: the line comparison, a Myers diff and the unified form.
#include "grading/grade/compare.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Line {
  std::string_view text;
  bool ended;         // a line feed follows it
  int number;         // in the bytes, from 1
  std::size_t start;  // its offset in the bytes it was read from
};

bool is_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

bool same_but_spaces(std::string_view x, std::string_view y) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < x.size() && is_space(x[i])) i++;
    while (j < y.size() && is_space(y[j])) j++;
    if (i == x.size() || j == y.size()) return i == x.size() && j == y.size();
    if (x[i++] != y[j++]) return false;
  }
}

bool same(const Line& x, const Line& y, Whitespace mode) {
  switch (mode) {
    case Whitespace::exact:
      return x.text == y.text && x.ended == y.ended;  // "no line end" is a difference
    case Whitespace::trailing:
      return trimmed(x.text) == trimmed(y.text);
    case Whitespace::all:
      return same_but_spaces(x.text, y.text);
  }
  return false;
}

// The lines of some bytes one at a time, as the white-space rule sees them:
// blank lines are skipped under "all", and those at the end under "trailing".
class Lines {
 public:
  Lines(std::string_view bytes, Whitespace mode, int first_number = 1)
      : bytes_(bytes), mode_(mode), number_(first_number - 1) {
    if (mode != Whitespace::trailing) return;
    std::size_t last = bytes_.size();
    while (last > 0 && (is_space(bytes_[last - 1]) || bytes_[last - 1] == '\n')) last--;
    const std::size_t end = last == 0 ? 0 : bytes_.find('\n', last);
    bytes_ = bytes_.substr(0, end == std::string_view::npos ? bytes_.size() : end + 1);
  }

  std::optional<Line> next() {
    while (at_ < bytes_.size()) {
      const std::size_t end = bytes_.find('\n', at_);
      const bool ended = end != std::string_view::npos;
      const Line line{bytes_.substr(at_, ended ? end - at_ : std::string_view::npos), ended,
                      ++number_, at_};
      at_ = ended ? end + 1 : bytes_.size();
      if (mode_ == Whitespace::all && trimmed(line.text).empty()) continue;
      return line;
    }
    return std::nullopt;
  }

 private:
  std::string_view bytes_;
  Whitespace mode_;
  int number_;
  std::size_t at_ = 0;
};

enum class Edit { keep, remove, add };

// Myers' O(ND) diff of the keys, after the common head and tail. A middle
// of more than "longest" lines, or with more than "most" differences, is
// shown as removed and added whole: the time stays O((N + M) D) and the
// memory O(D^2) whatever a program prints.
std::vector<Edit> edits(const std::vector<Line>& a, const std::vector<Line>& b, Whitespace mode) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && same(a[head], b[head], mode)) head++;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         same(a[a.size() - 1 - tail], b[b.size() - 1 - tail], mode))
    tail++;
  const int n = static_cast<int>(a.size() - head - tail),
            m = static_cast<int>(b.size() - head - tail);
  auto same_at = [&](int x, int y) { return same(a[head + x], b[head + y], mode); };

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
      while (x < n && y < m && same_at(x, y)) x++, y++;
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

// Where the first difference lies: its line on each side, and its byte in
// them when known.
struct Focus {
  int expected_line = 0, got_line = 0;
  std::size_t column = std::string_view::npos;
};

// A line of the diff; a very long one is cut, around the first difference
// when it holds it.
std::string shown(char mark, const Line& line, const Focus& focus) {
  const int focus_line = mark == '+' ? focus.got_line : focus.expected_line;
  std::string text(1, mark);
  text += line.number == focus_line && focus.column != std::string_view::npos
              ? visible_window(line.text, focus.column)
              : visible_excerpt(line.text);
  text += "\n";
  if (!line.ended) text += "\\ no line end at end of output\n";
  return text;
}

// The unified diff: two lines of context, at most 40 lines in all. The
// lines beyond the windows ("a_beyond", "b_beyond") count as removed and
// added in the last hunk.
std::string unified(const std::vector<Line>& a, const std::vector<Line>& b, Whitespace mode,
                    int a_beyond, int b_beyond, const Focus& focus) {
  const auto script = edits(a, b, mode);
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
        body += shown(mark, line, focus);
        printed++;
      } else {
        hidden++;
      }
      if (script[j] != Edit::add) a_count++;
      if (script[j] != Edit::remove) b_count++;
    }
    const int a_first = ai < a.size() ? a[ai].number : (a.empty() ? 0 : a.back().number + 1);
    const int b_first = bi < b.size() ? b[bi].number : (b.empty() ? 0 : b.back().number + 1);
    if (end == script.size()) {
      a_count += a_beyond, b_count += b_beyond;
      hidden += a_beyond + b_beyond;
    }
    char header[80];
    std::snprintf(header, sizeof header, "@@ -%d,%d +%d,%d @@\n", a_first, a_count, b_first,
                  b_count);
    if (!body.empty()) text += header + body;
    i = end;
  }
  if (hidden > 0) text += "... " + std::to_string(hidden) + " more lines of the diff\n";
  return text;
}

// At most this many lines of each side go into the diff: more than the
// diff takes line by line, so beyond them all counts as changed.
constexpr std::size_t window_lines = 20001;

std::vector<Line> window(Lines& lines) {
  std::vector<Line> taken;
  while (taken.size() < window_lines)
    if (auto line = lines.next())
      taken.push_back(*line);
    else
      break;
  return taken;
}

// The lines beyond both windows: none when they are the same, else counted.
void beyond(Lines a, Lines b, Whitespace mode, int& a_beyond, int& b_beyond) {
  Lines x = a, y = b;
  for (;;) {
    const auto p = x.next(), q = y.next();
    if (!p && !q) return;
    if (!p || !q || !same(*p, *q, mode)) break;
  }
  while (a.next()) a_beyond++;
  while (b.next()) b_beyond++;
}

std::string line_and_column(std::size_t line, std::size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The report, from the window that starts two lines before the first
// difference; "where" says it in words, "note" what is known of it.
std::string report(const std::string& what, std::string_view expected, std::string_view got,
                   Whitespace mode, int expected_first, int got_first, const Focus& focus,
                   const std::string& where, const std::string& note = "") {
  Lines a_lines(expected, mode, expected_first), b_lines(got, mode, got_first);
  const auto a = window(a_lines), b = window(b_lines);
  int a_beyond = 0, b_beyond = 0;
  beyond(a_lines, b_lines, mode, a_beyond, b_beyond);
  return what + " differs: first difference at " + where + "\n" + note +
         unified(a, b, mode, a_beyond, b_beyond, focus);
}

bool same_under(std::string_view expected, std::string_view got, Whitespace mode) {
  Lines a(expected, mode), b(got, mode);
  for (;;) {
    const auto x = a.next(), y = b.next();
    if (!x && !y) return true;
    if (!x || !y || !same(*x, *y, mode)) return false;
  }
}

// A byte at a difference, in words: "a tab"; "nothing" past the end.
std::string white_space_name(std::string_view text, std::size_t at, bool expected) {
  if (at >= text.size()) return "the end of the output";
  switch (text[at]) {
    case ' ':
      return "a space";
    case '\t':
      return "a tab";
    case '\r':
      return "a carriage return";
    case '\n':
      return "a line end";
    case '\f':
      return "a form feed";
    case '\v':
      return "a vertical tab";
    default:
      return expected ? "no white space" : "none";
  }
}

// "only white space differs: a tab expected, a space found at line 3,
// column 12" when the two are the same but for white space.
std::string white_space_note(std::string_view expected, std::string_view got, std::size_t at,
                             const std::string& where) {
  if (!same_under(expected, got, Whitespace::all)) return "";
  return "only white space differs: " + white_space_name(expected, at, true) + " expected, " +
         white_space_name(got, at, false) + " found at " + where + "\n";
}

// Byte for byte: the first differing byte, and the line it is on.
std::optional<std::string> exact_difference(const std::string& what, std::string_view expected,
                                            std::string_view got) {
  if (expected == got) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(expected.begin(), expected.begin() + std::min(expected.size(), got.size()),
                    got.begin())
          .first -
      expected.begin());
  const std::string_view before = got.substr(0, at);
  const std::size_t line =
      static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const std::size_t line_start =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  // Two lines of context before it.
  std::size_t start = line_start;
  int first = static_cast<int>(line);
  for (int back = 0; back < 2 && start > 0; back++, first--) {
    const std::size_t previous =
        start >= 2 ? before.rfind('\n', start - 2) : std::string_view::npos;
    start = previous == std::string_view::npos ? 0 : previous + 1;
  }
  const std::string where = line_and_column(line, at - line_start + 1);
  return report(what, expected.substr(start), got.substr(start), Whitespace::exact, first, first,
                Focus{static_cast<int>(line), static_cast<int>(line), at - line_start}, where,
                white_space_note(expected, got, at, where));
}

// Line by line under a white-space rule.
std::optional<std::string> relaxed_difference(const std::string& what, std::string_view expected,
                                              std::string_view got, Whitespace mode) {
  Lines a(expected, mode), b(got, mode);
  std::vector<Line> a_before, b_before;  // the last two equal lines
  int last_b = 0;
  for (;;) {
    const auto x = a.next(), y = b.next();
    if (!x && !y) return std::nullopt;
    if (x && y && same(*x, *y, mode)) {
      a_before.push_back(*x);
      b_before.push_back(*y);
      if (a_before.size() > 2) a_before.erase(a_before.begin()), b_before.erase(b_before.begin());
      last_b = y->number;
      continue;
    }
    std::string where = "line " + std::to_string(y ? y->number : last_b + 1);
    Focus focus{x ? x->number : 0, y ? y->number : 0};
    if (mode == Whitespace::trailing && x && y) {
      const auto p = trimmed(x->text), q = trimmed(y->text);
      std::size_t column = 0;
      while (column < p.size() && column < q.size() && p[column] == q[column]) column++;
      where = line_and_column(y->number, column + 1);
      focus.column = column;
    }
    const Line a_from =
        a_before.empty() ? x.value_or(Line{{}, true, 1, expected.size()}) : a_before[0];
    const Line b_from = b_before.empty() ? y.value_or(Line{{}, true, 1, got.size()}) : b_before[0];
    return report(what, expected.substr(a_from.start), got.substr(b_from.start), mode,
                  a_from.number, b_from.number, focus, where);
  }
}

// Up to "most" bytes of a file from "offset", cut after its last line feed
// when there is more.
std::string part_of(const fs::path& file, std::uintmax_t offset, std::size_t most) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(most, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(most));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() == most && bytes.rfind('\n') != std::string::npos)
    bytes.resize(bytes.rfind('\n') + 1);
  return bytes;
}

std::ifstream opened(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return in;
}

// Byte for byte as the files are read, 64 KiB at a time; the diff from a
// window of 1 MiB of each.
std::optional<std::string> streamed_difference(const std::string& what, const fs::path& expected,
                                               const fs::path& got) {
  auto a = opened(expected), b = opened(got);
  std::vector<char> x(65536), y(65536);
  std::uintmax_t offset = 0;
  std::uintmax_t starts[3] = {0, 0, 0};  // of this line and the two before
  std::size_t line = 1;
  for (;;) {
    a.read(x.data(), static_cast<std::streamsize>(x.size()));
    b.read(y.data(), static_cast<std::streamsize>(y.size()));
    const auto got_x = static_cast<std::size_t>(a.gcount()),
               got_y = static_cast<std::size_t>(b.gcount());
    const std::size_t common = std::min(got_x, got_y);
    const std::size_t same_bytes = static_cast<std::size_t>(
        std::mismatch(x.begin(), x.begin() + common, y.begin()).first - x.begin());
    for (std::size_t i = 0; i < same_bytes; i++)
      if (x[i] == '\n') {
        starts[2] = starts[1], starts[1] = starts[0], starts[0] = offset + i + 1;
        line++;
      }
    if (same_bytes == common && got_x == got_y) {
      if (got_x == 0) return std::nullopt;
      offset += common;
      continue;
    }
    const std::uintmax_t at = offset + same_bytes;
    const std::size_t back = std::min<std::size_t>(line - 1, 2);
    const std::uintmax_t start = starts[back];
    const int first = static_cast<int>(line - back);
    return report(what, part_of(expected, start, 1 << 20), part_of(got, start, 1 << 20),
                  Whitespace::exact, first, first,
                  Focus{static_cast<int>(line), static_cast<int>(line), at - starts[0]},
                  line_and_column(line, at - starts[0] + 1));
  }
}

}  // namespace

std::string visible(std::string_view line, bool ends_line) {
  std::size_t trailing = line.size();
  while (ends_line && trailing > 0 && line[trailing - 1] == ' ') trailing--;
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

std::string visible_excerpt(std::string_view line, std::size_t widest) {
  if (line.size() <= widest) return visible(line);
  return visible(line.substr(0, widest), false) + "... (" + std::to_string(line.size() - widest) +
         " more bytes)";
}

std::string visible_window(std::string_view line, std::size_t at, std::size_t widest) {
  if (line.size() <= widest) return visible(line);
  // A quarter of the window before the difference, the rest after it.
  const std::size_t start = std::min(at > widest / 4 ? at - widest / 4 : 0, line.size() - widest);
  const std::size_t after = line.size() - start - widest;
  return (start > 0 ? "(" + std::to_string(start) + " bytes before) ..." : "") +
         visible(line.substr(start, widest), after == 0) +
         (after > 0 ? "... (" + std::to_string(after) + " more bytes)" : "");
}

std::string errors_excerpt(std::string_view errors) {
  if (errors.empty()) return "";
  std::string text = "standard error:\n";
  std::size_t start = 0;
  for (int lines = 0; start < errors.size(); lines++) {
    if (lines == 10)
      return text + "  ... (" + std::to_string(errors.size() - start) + " more bytes)\n";
    const std::size_t end = errors.find('\n', start);
    text += "  " + visible_excerpt(errors.substr(start, end - start)) + "\n";
    start = end == std::string_view::npos ? errors.size() : end + 1;
  }
  return text;
}

std::optional<std::string> difference(const std::string& what, std::string_view expected,
                                      std::string_view got, Whitespace mode) {
  return mode == Whitespace::exact ? exact_difference(what, expected, got)
                                   : relaxed_difference(what, expected, got, mode);
}

std::optional<std::string> file_difference(const std::string& what, const fs::path& expected,
                                           const fs::path& got, Whitespace mode) {
  std::error_code error;
  if (mode != Whitespace::exact && fs::file_size(expected, error) <= relaxed_file_limit &&
      fs::file_size(got, error) <= relaxed_file_limit && !error) {
    auto a = opened(expected), b = opened(got);
    const std::string x{std::istreambuf_iterator<char>(a), {}},
        y{std::istreambuf_iterator<char>(b), {}};
    return difference(what, x, y, mode);
  }
  return streamed_difference(what, expected, got);
}

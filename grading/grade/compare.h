// compare.h: comparing what a program wrote with what a case expects, and
// showing the difference: the first differing line and column, and a short
// unified diff with white space made visible.
//
// Memory stays small whatever was written: lines are looked at in place,
// the diff is made of a window from the first difference on, and files are
// compared as they are read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// exact: byte for byte. trailing: white space at the ends of lines, and blank
// lines at the end, are ignored. all: all white space within lines, and blank
// lines, are ignored.
enum class Whitespace { exact, trailing, all };

// Nothing when the two count as the same; otherwise the report, its lines
// ending in line feeds, naming "what" ("standard output", a file's name).
std::optional<std::string> difference(const std::string& what, std::string_view expected,
                                      std::string_view got, Whitespace mode);

// The same for two files. A file larger than relaxed_file_limit is compared
// byte for byte whatever the mode.
inline constexpr std::uintmax_t relaxed_file_limit = 4 << 20;
std::optional<std::string> file_difference(const std::string& what,
                                           const std::filesystem::path& expected,
                                           const std::filesystem::path& got, Whitespace mode);

// A line as a report shows it: \r, \t, \\ and \xNN for the other control
// bytes, bytes above 126 and spaces at the end of the line; a part cut from
// within a line ("ends_line" false) has no such end.
std::string visible(std::string_view line, bool ends_line = true);

// The first "widest" bytes of a line as visible() shows them; a line cut
// there ends in "... (N more bytes)", so a report stays small whatever a
// program writes.
inline constexpr std::size_t excerpt_width = 200;
std::string visible_excerpt(std::string_view line, std::size_t widest = excerpt_width);
// The part of a line around its byte "at" as visible() shows it: at most
// "widest" bytes, what is left out before and after counted, so the first
// difference shows however far along a long line it lies.
std::string visible_window(std::string_view line, std::size_t at,
                           std::size_t widest = excerpt_width);

// A program's standard error as a report shows it (it is not compared):
// "standard error:" and its first ten lines, each cut as visible_excerpt
// cuts, and how many bytes more there were; nothing when it is empty.
std::string errors_excerpt(std::string_view errors);

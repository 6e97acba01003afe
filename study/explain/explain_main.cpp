// explain_main.cpp: osdemo explain [--json FILE] [--svg FILE] [--ascii] NAME
// [ARGS...]. Runs the program as osdemo NAME does (the same standard output,
// the same status), then explains that very run after a blank line.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "study/explain/explain.h"
#include "study/explain/mapped_read.h"
#include "study/explain/record.h"
#include "study/explain/run_program.h"
#include "study/render/json.h"

namespace {

// Runs a program, then explains that run on standard output and, if asked, in JSON and SVG files.
// main parses the options, runs the program and gathers its record, arguments and status into the
// facts; it then loads the files that files_to_read names, since explain_run opens none itself.
// Failures before the explanation leave through refuse, while a failed write is remembered and
// only affects the final status.
const char* const usage =
    "usage: osdemo explain [--json FILE] [--svg FILE] [--ascii] NAME [ARGS...]\n"
    "Runs program NAME as osdemo NAME does, then explains the run step by step.\n"
    "  --json FILE  also write the explanation as JSON to FILE\n"
    "  --svg FILE   also write its chart or tables as an SVG picture to FILE\n"
    "  --ascii      draw the chart in ASCII, not block characters\n";

struct Options {
  std::string json, svg;
  bool ascii = false;
  std::string program;
  std::vector<std::string> args;
};

// Ends the command: status 2 for misuse of the command line, 1 when the run or its explanation
// fails.
[[noreturn]] void refuse(const std::string& message, int status = 2) {
  std::cerr << "osdemo explain: " << message << "\n";
  std::exit(status);
}

Options options_of(int argc, char** argv) {
  Options options;
  int i = 1;
  // Options stop at the first word without a dash, so dashes after NAME belong to the program: in
  // --ascii NAME -x, the -x is passed on.
  for (; i < argc && argv[i][0] == '-'; i++) {
    std::string option = argv[i];
    if (option == "-h" || option == "--help") {
      std::cout << usage;
      std::exit(0);
    } else if (option == "--ascii") {
      options.ascii = true;
    } else if ((option == "--json" || option == "--svg") && i + 1 < argc) {
      (option == "--json" ? options.json : options.svg) = argv[++i];
    } else if (option == "--json" || option == "--svg") {
      refuse(option + " needs a file name");
    } else {
      refuse("unknown option " + option + " (osdemo explain --help)");
    }
  }
  if (i >= argc) refuse("no program named (osdemo explain --help)");
  options.program = argv[i];
  if (!study::is_explained_program(options.program))
    refuse("no program named '" + options.program + "' (osdemo list shows them)");
  options.args.assign(argv + i + 1, argv + argc);
  return options;
}

// The programs sit beside this command, unless OSDEMO_BIN names their directory.
std::string program_path(const std::string& program) {
  const char* bin = std::getenv("OSDEMO_BIN");
  std::filesystem::path dir = bin && *bin
                                  ? std::filesystem::path(bin)
                                  : std::filesystem::read_symlink("/proc/self/exe").parent_path();
  return (dir / program).string();
}

// A large regular file is mapped, not copied; reading goes on after the
// bytes counted there.
void add_mapped(int fd, study::TextStreamReader& reader) {
  constexpr std::size_t mapped_size = 1 << 20;
  struct stat status;
  // Pipes, devices and files under 1 MiB (1,048,576 bytes) are left to the read loop in
  // contents_of.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size < static_cast<off_t>(mapped_size))
    return;
  std::size_t added = study::add_mapped(fd, static_cast<std::size_t>(status.st_size), reader);
  // The descriptor's offset is moved past the mapped bytes; otherwise contents_of would read and
  // count them again.
  lseek(fd, static_cast<off_t>(added), SEEK_SET);
}

// A file read into its reader; nothing when it cannot be read.
std::optional<study::TextStreamReader> contents_of(const std::string& name) {
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  study::TextStreamReader reader;
  add_mapped(fd, reader);
  std::string block(1 << 16, '\0');
  ssize_t got;
  while ((got = read(fd, block.data(), block.size())) > 0 || (got < 0 && errno == EINTR))
    if (got > 0) reader.add(std::string_view(block.data(), static_cast<std::size_t>(got)));
  close(fd);
  // A read error part way discards what was counted, so no explanation rests on half a file.
  if (got < 0) return std::nullopt;
  return reader;
}

std::string locale_name() {
  // The first variable that is set and not empty wins, in the order of precedence POSIX gives
  // them.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the test below also catches a write that fails only then.
  out.close();
  if (out) return true;
  std::cerr << "osdemo explain: cannot write " << path << ": " << std::strerror(errno) << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = options_of(argc, argv);
  // With SIGPIPE ignored, a reader that closes standard output early does not kill the command
  // before the JSON and SVG files are written.
  signal(SIGPIPE, SIG_IGN);
  study::ProgramRun run;
  try {
    run = study::run_program(program_path(options.program), options.args);
  } catch (const std::exception& error) {
    refuse(error.what(), 1);
  }
  study::RunFacts facts{options.program, run.record, options.args, run.status, {}};
  std::optional<study::Explained> explained;
  try {
    for (const std::string& name : study::files_to_read(facts))
      facts.files[name] = contents_of(name);
    explained = study::explain_run(facts);
  } catch (const study::RecordMismatch& error) {
    refuse("cannot explain the run: " + std::string(error.what()), 1);
  }
  if (explained) {
    study::ChartStyle style = study::chart_style_for(isatty(STDOUT_FILENO), std::getenv("NO_COLOR"),
                                                     options.ascii, locale_name());
    // Output that ended mid-line needs one newline to finish the line and a second for the blank
    // line.
    std::cout << (run.ended_mid_line ? "\n\n" : "\n") << study::explained_text(*explained, style);
    std::cout.flush();
  }
  // Used when there is nothing to explain, so a requested file is still written, with just the
  // program's name filled in.
  study::Explained nothing;
  nothing.program = options.program;
  bool written = true;
  if (!options.json.empty())
    written =
        write_file(options.json,
                   study::json_text(study::explained_json(explained.value_or(nothing)), 2) + "\n");
  // write_file comes before && written, so the SVG is tried even if the JSON write failed.
  if (!options.svg.empty())
    written = write_file(options.svg, study::explained_svg(explained.value_or(nothing))) && written;
  // The program's own status is passed on; a failed write turns only a 0 into 1.
  return written ? run.status : (run.status != 0 ? run.status : 1);
}

// file_answers.cpp: linked into a file utility so that it can be fuzzed on a
// file's contents. Before main, standard input becomes a pipe holding the
// answers OSDEMO_FILE_ANSWERS, with the program's first argument as the file
// name; the fuzzer writes each input to that file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void answer_with_file(int argc, char** argv) {
  if (argc != 2) return;
  char answers[4096];
  int length = std::snprintf(answers, sizeof answers, OSDEMO_FILE_ANSWERS, argv[1]);
  int ends[2];
  if (length < 0 || length >= static_cast<int>(sizeof answers) || pipe(ends) != 0 ||
      write(ends[1], answers, static_cast<std::size_t>(length)) != length ||
      dup2(ends[0], STDIN_FILENO) < 0) {
    std::perror("file_answers");
    std::exit(70);
  }
  close(ends[0]);
  close(ends[1]);
}

}  // namespace

// text_screens.cpp: the two text screens, over the terminal (terminal.h).
// Both show the dialogue on standard output; they differ in where answers
// and keys come from.
#include "console/console_internal.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

std::string read_standard_input() {
  char buffer[65536];
  return std::string(buffer, terminal::read_input(buffer, sizeof buffer));
}

class StandardOutput : public Screen {
 public:
  bool show_text(const std::string& bytes) override {
    write_output(bytes);
    return true;
  }
};

// Answers typed on the terminal, which echoes them itself: on a terminal
// screen, the model follows the echo. A key wait reads one key, unechoed.
class TerminalScreen : public StandardOutput {
 public:
  std::string read_answers() override {
    std::string bytes = read_standard_input();
    if (terminal::output_is_terminal()) console_screen().put(bytes);
    return bytes;
  }
  int read_key() override { return terminal::read_key(); }
};

// Answers from a pipe or a file, never echoed. A key wait takes the next
// byte, past the rest of the last answer's line.
class PlainScreen : public StandardOutput {
 public:
  std::string read_answers() override {
    if (piped_lines().started()) return piped_lines().take_rest();
    return read_standard_input();
  }
  int read_key() override {
    Input& input = console_input();
    input.skip_answer_line_end();
    return input.take();
  }
};

Screen* shown_on = nullptr;

}  // namespace

Screen& text_screen() {
  // Never destroyed: the exit steps still write through it.
  static Screen& screen =
      terminal::input_is_terminal() ? static_cast<Screen&>(*new TerminalScreen) : *new PlainScreen;
  return screen;
}

Screen& current_screen() {
  return shown_on ? *shown_on : text_screen();
}

void show_on(Screen* screen) {
  shown_on = screen;
}

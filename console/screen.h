// screen.h: where the console's dialogue shows, and where its answers and
// keys come from. One screen is current. The text screen is the terminal's
// when standard input is a terminal, plain text's when it is not (a pipe, a
// file); while graphics mode is on, the graphics screen's backend (the
// window, the PNG file, the page's canvas) is current, and leaves to the text
// screen what it does not change. Programs never include this.
#pragma once

#include <cstddef>
#include <string>

class Screen {
 public:
  virtual ~Screen() = default;
  // Text written at the cursor; the console's screen model has taken it in
  // already. False when the text went to this screen alone, not to standard
  // output (the window shows the dialogue instead of the terminal).
  virtual bool show_text(const std::string& bytes) = 0;
  // More typed answers, as many as one read brings; "" at the end of the input.
  virtual std::string read_answers() = 0;
  // A key wait begins; the output so far has been written out.
  virtual void wait_for_key() {}
  // The key waited for; -1 when the input has ended.
  virtual int read_key() = 0;
  // A bad-input message is about to be written.
  virtual void before_error() {}
  // A line told to the user breaks at spaces on this screen, not mid-word:
  // true where no terminal has to stay in step with the screen (the window).
  virtual bool breaks_at_spaces() const { return false; }
  // The web build's page has just been sent the text screen; a screen of
  // its own (the page's canvas) goes with it.
  virtual void page_shown() {}
};

Screen& current_screen();
Screen& text_screen();
// From now on "screen" shows the dialogue; null puts the text screen back.
void show_on(Screen* screen);

// Standard input handed out a line at a time, so that each piped answer can
// be drawn after its own prompt (the PNG screen, the window). Once lines have
// been handed out, the text screen takes what is left from here.
class PipedLines {
 public:
  bool line_ready() const;  // a whole line, a full block or the end is buffered
  void read_more();         // one read of standard input
  std::string take_line();  // the next line, its line feed included; "" at the end
  std::string take_rest();  // all that is buffered, or the next read; "" at the end
  bool started() const { return started_; }

 private:
  static constexpr std::size_t block = 4096;  // what one line hands out at most
  std::string buffered_;
  bool ended_ = false;
  bool started_ = false;
};
PipedLines& piped_lines();

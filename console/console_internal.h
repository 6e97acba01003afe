// console_internal.h: what the rest of the console layer (the graphics
// screen) sees of the text console. Programs never include it.
#pragma once

#include <functional>
#include <string>

#include "scan.h"
#include "screen_model.h"

// While set, these take over from the terminal: the graphics screen's window
// shows the dialogue, takes typed answers and keys, or leaves graphics mode
// before an error message.
struct ConsoleHooks {
  std::function<void(const std::string&)> show_text;  // besides (or instead of) standard output
  bool text_replaces_output = false;                  // the window alone shows the text
  std::function<std::string()> read_answers;          // instead of standard input
  std::function<int()> read_key;                      // instead of the keyboard
  std::function<void()> before_key;                   // just before a key wait
  std::function<void()> before_error;                 // before a bad-input message
};

ConsoleHooks& console_hooks();
ScreenModel& console_screen();
Input& console_input();
void flush_output();  // everything printed so far reaches standard output
// "program: message" on standard error, after what was printed. On a terminal
// it starts on a line of its own and shows on the screen model too.
void tell_user(const std::string& message);

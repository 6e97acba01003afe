// console_internal.h: what the rest of the layer (the text screens, the
// graphics screen) sees of the text console. Programs never include it.
#pragma once

#include <string>

#include "console/scan.h"
#include "console/screen.h"
#include "console/screen_model.h"

ScreenModel& console_screen();
Input& console_input();
void flush_output();  // everything printed so far reaches standard output

// Text for standard output, written out at the next flush or once 64 KiB wait.
void write_output(const std::string& bytes);

// "program: message" on standard error, after what was printed. On a terminal
// it starts on a line of its own and shows on the screen model too.
void tell_user(const std::string& message);

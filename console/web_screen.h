// web_screen.h: the browser page's screens, in the web build only. The web
// terminal (terminal_web.cpp) sends the text screen to the page whenever it
// may have changed; while graphics mode is on, the graphics screen
// (graphics_web.cpp) is sent along with it.
#pragma once

namespace web_screen {

// The graphics screen's way of showing itself; null while graphics mode is off.
void set_graphics_presenter(void (*present)());

// Sends the text screen (and the graphics screen, while it shows) to the page.
void show();

// Whether a line read from pasted answers is shown after its prompt, as if
// typed (so it is, but for a key the graphics screen fetches at a key wait).
void show_pasted_lines(bool shown);

}  // namespace web_screen

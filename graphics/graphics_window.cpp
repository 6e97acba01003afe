// graphics_window.cpp: the graphics screen in a window on the desktop (SDL2).
//
// The window shows the 640x480 screen scaled by the largest whole factor that
// fits the display, every pixel a square of that many pixels, no smoothing.
// The dialogue is drawn in it: answers are typed in the window, echoed and
// edited with Backspace, or, when standard input is not a terminal, read
// from it a line at a time and echoed. A key wait takes a key pressed in the
// window. Closing the window ends the program at once.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/exit_steps.h"
#include "console/terminal.h"
#include "graphics/graphics_backend.h"

namespace {

bool is_modifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

// What was typed at the terminal while the window had the dialogue is not
// left for the shell to run as commands: it is thrown away, and that is said once.
void discard_terminal_typing() {
  static bool said = false;
  if (terminal::discard_typed_input() && !said) {
    said = true;
    tell_user("what was typed at the terminal while the window had the dialogue is thrown away");
  }
}

class WindowBackend : public ScreenBackend {
 public:
  WindowBackend(const Canvas& canvas, SDL_Window* window, int scale)
      : canvas_(canvas), window_(window), scale_(scale) {}

  void start() override {
    tell_user(std::string("the dialogue goes on in the window \"") + program_name() + "\"" +
              (terminal::input_is_terminal() ? "; answers and keys are typed there"
                                             : "; keys are pressed there"));
    present();
    discard_at_exit_ = push_exit_step(discard_terminal_typing, StepSafety::at_exit_only);
  }

  // The window's own text screen: no terminal follows it.
  bool breaks_at_spaces() const override { return true; }

  // The window alone shows the dialogue; answers are typed in it, or piped
  // and drawn there, and keys are pressed in it.
  bool show_text(const std::string&) override { return false; }
  std::string read_answers() override {
    return terminal::input_is_terminal() ? typed_line() : piped_line();
  }
  int read_key() override;

  // The window goes; the window library stays loaded until the program
  // ends, which frees all it holds.
  void finish() override {
    SDL_DestroyWindow(window_);
    SDL_PumpEvents();
    drop_exit_step(discard_at_exit_);
    discard_terminal_typing();
  }

 private:
  void present();
  void handle_window(const SDL_Event& event);
  SDL_Event next_event();
  std::string typed_line();
  std::string piped_line();

  const Canvas& canvas_;
  SDL_Window* window_;
  int scale_;
  int discard_at_exit_ = -1;
};

void WindowBackend::present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  Uint32 colours[16];
  for (int index = 0; index < 16; index++) {
    Rgb colour = canvas_.shown(index);
    colours[index] = SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue);
  }
  int width = std::min(surface->w, Canvas::width * scale_);
  int height = std::min(surface->h, Canvas::height * scale_);
  if (surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface) == 0) {
    for (int y = 0; y < height; y++) {
      auto* row =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      const Uint8* source = canvas_.pixels() + (y / scale_) * Canvas::width;
      for (int x = 0; x < width; x++) row[x] = colours[source[x / scale_]];
    }
    SDL_UnlockSurface(surface);
  } else {
    for (int y = 0; y < Canvas::height; y++)
      for (int x = 0; x < Canvas::width; x++) {
        SDL_Rect square = {x * scale_, y * scale_, scale_, scale_};
        SDL_FillRect(surface, &square, colours[canvas_.pixel(x, y)]);
      }
  }
  SDL_UpdateWindowSurface(window_);
}

// Closing the window ends the program; a window uncovered is drawn again.
void WindowBackend::handle_window(const SDL_Event& event) {
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
    std::exit(0);
  if (event.type == SDL_WINDOWEVENT) present();
}

// Ctrl+C in the window ends the program as at the terminal, by SIGINT
// (status 130), unless the program was started with it ignored.
SDL_Event WindowBackend::next_event() {
  SDL_Event event;
  while (!SDL_WaitEvent(&event)) SDL_Delay(10);
  handle_window(event);
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_c &&
      (event.key.keysym.mod & KMOD_CTRL)) {
    discard_terminal_typing();
    std::raise(SIGINT);
  }
  return event;
}

std::string WindowBackend::typed_line() {
  ScreenModel& screen = console_screen();
  std::string line;
  present();
  for (;;) {
    SDL_Event event = next_event();
    if (event.type == SDL_TEXTINPUT) {
      for (const char* c = event.text.text; *c; c++) {
        if (*c < ' ' || *c > '~') continue;  // the font has printable ASCII only
        line += *c;
        screen.put(*c);
      }
    } else if (event.type == SDL_KEYDOWN) {
      SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        screen.put('\n');
        present();
        return line + "\n";
      }
      if (key == SDLK_BACKSPACE && !line.empty()) {
        line.pop_back();
        screen.put("\b \b");
      }
    }
    present();
  }
}

// One line at a time, so each answer is echoed after its own prompt.
std::string WindowBackend::piped_line() {
  present();
  PipedLines& lines = piped_lines();
  while (!lines.line_ready()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_window(event);
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 50) > 0) lines.read_more();
  }
  std::string line = lines.take_line();
  console_screen().put(line);
  present();
  return line;
}

int WindowBackend::read_key() {
  present();
  for (;;) {
    SDL_Event event = next_event();
    if (event.type == SDL_KEYDOWN && !is_modifier(event.key.keysym.sym)) {
      SDL_Keycode key = event.key.keysym.sym;
      return key > 0 && key < 256 ? key : 0;
    }
  }
}

// The window library's drivers that show a real window: Wayland first when
// its display is named, then X.
std::string display_drivers() {
  std::string drivers = is_set("WAYLAND_DISPLAY") ? "wayland" : "";
  if (is_set("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}

// Started with only those drivers allowed, the window library fails instead
// of falling back to an invisible screen; the one it chose must be one of them.
bool start_video(const std::string& drivers) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C keeps ending the program
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (chosen && drivers.find(chosen) != std::string::npos) return true;
  SDL_Quit();
  return false;
}

std::string display_name(const std::string& drivers) {
  return quote_answer(std::getenv(drivers.starts_with("wayland") ? "WAYLAND_DISPLAY" : "DISPLAY"));
}

// A display server that accepts the connection and never answers would block
// the window library for good, so it is tried first in a child process that
// gets three seconds. Returns the driver that worked, or "" with "error" set.
std::string probe_display(const std::string& drivers, std::string& error) {
  auto reaping = std::signal(SIGCHLD, SIG_DFL);  // an ignored SIGCHLD would take the status
  pid_t child = fork();
  int fork_error = errno;
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);  // the libraries' own complaints stay out
    if (null >= 0) dup2(null, STDERR_FILENO);
    if (!start_video(drivers)) _exit(1);
    _exit(std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0 ? 10 : 11);
  }
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; child > 0 && done == 0 && waited < 300; waited++) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(10000);
  }
  if (child > 0 && done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  std::signal(SIGCHLD, reaping);
  if (child < 0) {
    error = std::string("the display cannot be tried: ") + std::strerror(fork_error);
    return "";
  }
  if (done == child && WIFEXITED(status) && WEXITSTATUS(status) == 10) return "wayland";
  if (done == child && WIFEXITED(status) && WEXITSTATUS(status) == 11) return "x11";
  error = "the display " + display_name(drivers) +
          (done == child ? " cannot be opened" : " does not answer");
  return "";
}

}  // namespace

std::unique_ptr<ScreenBackend> make_window_backend(const Canvas& canvas, std::string& error) {
  if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY")) {
    error = "no display is reachable (DISPLAY and WAYLAND_DISPLAY are unset)";
    return nullptr;
  }
  std::string driver = probe_display(display_drivers(), error);
  if (driver.empty()) return nullptr;
  if (!start_video(driver)) {
    error = "the window library could not open the display with its " + driver + " driver";
    return nullptr;
  }
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w / Canvas::width, usable.h / Canvas::height));
  SDL_Window* window =
      SDL_CreateWindow(program_name(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       Canvas::width * scale, Canvas::height * scale, 0);
  if (!window) {
    error = std::string("no window opens: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<WindowBackend>(canvas, window, scale);
}

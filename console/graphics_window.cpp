// graphics_window.cpp: the graphics screen in a window on the desktop (SDL2).
//
// The window shows the 640x480 screen scaled by the largest whole factor that
// fits the display, every pixel a square of that many pixels, no smoothing.
// The dialogue is drawn in it: answers are typed in the window, echoed and
// edited with Backspace, or, when standard input is not a terminal, read
// from it a line at a time and echoed. A key wait takes a key pressed in the
// window. Closing the window ends the program at once.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "console.h"
#include "graphics_backend.h"
#include "terminal.h"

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

class WindowBackend : public ScreenBackend {
 public:
  WindowBackend(const Canvas& canvas, SDL_Window* window, int scale)
      : canvas_(canvas), window_(window), scale_(scale) {}

  void start(ConsoleHooks& hooks) override {
    hooks.text_replaces_output = true;
    hooks.read_answers = [this] {
      return terminal::input_is_terminal() ? typed_line() : piped_line();
    };
    hooks.read_key = [this] { return read_key(); };
    present();
  }

  // The window goes; the window library stays loaded until the program
  // ends, which frees all it holds.
  void finish() override {
    SDL_DestroyWindow(window_);
    SDL_PumpEvents();
  }

 private:
  void present();
  void handle_window(const SDL_Event& event);
  SDL_Event next_event();
  std::string typed_line();
  std::string piped_line();
  int read_key();

  const Canvas& canvas_;
  SDL_Window* window_;
  int scale_;
  std::string piped_;  // standard input read but not answered yet
  bool piped_ended_ = false;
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

SDL_Event WindowBackend::next_event() {
  SDL_Event event;
  while (!SDL_WaitEvent(&event)) SDL_Delay(10);
  handle_window(event);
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
  while (piped_.find('\n') == std::string::npos && !piped_ended_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_window(event);
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 50) <= 0) continue;
    char buffer[4096];
    std::size_t count = terminal::read_input(buffer, sizeof buffer);
    if (count == 0) piped_ended_ = true;
    piped_.append(buffer, count);
  }
  std::size_t end = piped_.find('\n');
  std::string line = piped_.substr(0, end == std::string::npos ? end : end + 1);
  piped_.erase(0, line.size());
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

}  // namespace

std::unique_ptr<ScreenBackend> make_window_backend(const Canvas& canvas, std::string& error) {
  // Ctrl-C in the terminal keeps ending the program as in text mode.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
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
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<WindowBackend>(canvas, window, scale);
}

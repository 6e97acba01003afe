// bus_guard.cpp: each thread keeps its own place to jump back to, so a
// SIGBUS (delivered to the thread that touched the missing page) ends only
// that thread's guarded work. A SIGBUS outside guarded work is not ours: it
// ends the process as it would have.
#include "textfile/bus_guard.h"

#include <setjmp.h>

#include <csignal>

namespace {

thread_local sigjmp_buf* jump_back = nullptr;
struct sigaction before_guard;

void on_bus_error(int signal) {
  if (jump_back) siglongjmp(*jump_back, 1);
  sigaction(SIGBUS, &before_guard, nullptr);
  raise(signal);
}

}  // namespace

BusGuard::BusGuard() {
  struct sigaction guard = {};
  guard.sa_handler = on_bus_error;
  sigemptyset(&guard.sa_mask);
  sigaction(SIGBUS, &guard, &before_guard);
}

BusGuard::~BusGuard() {
  sigaction(SIGBUS, &before_guard, nullptr);
}

bool run_guarded(const std::function<void()>& work) {
  sigjmp_buf here;
  sigjmp_buf* volatile outer = jump_back;
  if (sigsetjmp(here, 1) != 0) {
    jump_back = outer;
    return false;
  }
  jump_back = &here;
  work();
  jump_back = outer;
  return true;
}

// bus_guard.h: reading a mapped file that may be cut short under the mapping.
// A page gone from under it raises SIGBUS; while a BusGuard stands, that
// signal ends the guarded work of the thread that met it instead of the
// process. Any number of threads may each run guarded work at once.
#pragma once

#include <functional>

// Installs the SIGBUS handler for its lifetime, and restores the one before.
// One at a time: the threads it serves run while it stands.
class BusGuard {
 public:
  BusGuard();
  ~BusGuard();
  BusGuard(const BusGuard&) = delete;
  BusGuard& operator=(const BusGuard&) = delete;
};

// Runs "work" on this thread; false when a SIGBUS cut it off. Whatever the
// work was changing when the signal came is left half done, so the work
// should touch the mapping only where stopping part way loses nothing.
bool run_guarded(const std::function<void()>& work);

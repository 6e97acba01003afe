// format_misuse.cpp: literal formats that do not fit their values, one per
// MISUSE, each of which must fail the build; MISUSE 0 fits and builds.
#include "console/console.h"

void show(int count, const char* name) {
#if MISUSE == 0
  print("%3d %s %c %5f%%\n", count, name, 'x', 1.5);
  bad_input("%s: %d", name, count);
#elif MISUSE == 1
  print("%d\n", name);  // a text for %d
#elif MISUSE == 2
  print("%s\n", count);  // a number for %s
#elif MISUSE == 3
  print("%d %d\n", count);  // a value short
#elif MISUSE == 4
  print("%d\n", count, name);  // a value over
#elif MISUSE == 5
  bad_input("%q", count);  // no such directive
#elif MISUSE == 6
  print("%f\n", count);  // a whole number for %f
#endif
}

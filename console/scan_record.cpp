// scan_record.cpp: the record of scanned values (OSDEMO_SCANS).
#include "console/scan_record.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/terminal.h"

namespace {

struct Record {
  bool checked = false;
  int fd = -1;
  bool failed = false;  // reported once; the message itself is not recorded then
};

Record& record() {
  static Record instance;
  return instance;
}

}  // namespace

void record_scanned(const std::string& line) {
  Record& r = record();
  if (r.failed) return;
  const char* path = std::getenv("OSDEMO_SCANS");
  if (!r.checked) {
    r.checked = true;
    if (path && *path) r.fd = open_for_writing(path, O_TRUNC);
    if (path && *path && r.fd < 0) {
      r.failed = true;
      bad_input("cannot write the record of scanned values to %s: %s", quote_answer(path),
                std::strerror(errno));
    }
  }
  if (r.fd < 0) return;
  std::string text = line + "\n";
  if (!terminal::write_all(r.fd, text.data(), text.size())) {
    r.failed = true;
    bad_input("cannot write the record of scanned values to %s: %s", quote_answer(path),
              std::strerror(errno));
  }
}

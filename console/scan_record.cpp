// scan_record.cpp: the record of scanned values (OSDEMO_SCANS).
#include "console/scan_record.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/format.h"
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

std::optional<std::string> record_scanned(const std::string& line) {
  Record& r = record();
  if (r.failed) return std::nullopt;
  const char* path = std::getenv("OSDEMO_SCANS");
  std::string text = line + "\n";
  if (!r.checked) {
    // Set before the open, so a run makes one attempt and later calls reuse the descriptor.
    r.checked = true;
    // With the variable unset or empty, fd stays -1 and the write below is skipped.
    if (path && *path) r.fd = open_for_writing(path, O_TRUNC);
  }
  bool written = r.fd >= 0 && terminal::write_all(r.fd, text.data(), text.size());
  // No path means no record was asked for; with one, a failed open or a failed write goes on to
  // the message.
  if (written || !path || !*path) return std::nullopt;
  r.failed = true;
  return "cannot write the record of scanned values to " + quote_answer(path) + ": " +
         std::strerror(errno);
}

// file_source.cpp: reading and writing the command's files with the system
// calls themselves, every error named.
#include "study/compare/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace study {
namespace {

// errno is read here, so nothing that may change it can come between the failed call and this one.
std::runtime_error failure(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

// A failed open throws from the constructor, so the destructor does not run and no bad descriptor
// is closed.
FileSource::FileSource(const std::string& path)
    : path_(path), fd_(path == "-" ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw failure("cannot open", path);
}

FileSource::~FileSource() {
  // Descriptor 0 is standard input, which this class did not open and leaves open.
  if (fd_ > 0) ::close(fd_);
}

// May return fewer bytes than asked for; for a size above 0, a result of 0 means the end of the
// input. A read interrupted by a signal is tried again.
std::size_t FileSource::read(char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, into, size);
    if (got >= 0) return std::size_t(got);
    if (errno != EINTR) throw failure("cannot read", path_ == "-" ? "standard input" : path_);
  }
}

// A pipe, a terminal or a failed fstat gives 0, which means the size is unknown, not that the
// input is empty.
std::size_t FileSource::size_hint() const {
  struct stat status;
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return std::size_t(status.st_size);
}

void write_output(const std::string& path, const std::string& contents) {
  const int fd =
      path == "-" ? 1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const std::string name = path == "-" ? "standard output" : path;
  if (fd < 0) throw failure("cannot write", name);
  // write may take only part of the bytes, so `done` moves on by what was taken.
  for (std::size_t done = 0; done < contents.size();) {
    const ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      // close can change errno, so the write's error is kept and put back for the message.
      const int error = errno;
      if (fd != 1) ::close(fd);
      errno = error;
      throw failure("cannot write", name);
    }
    done += std::size_t(wrote);
  }
  // Some write errors are reported only on closing, so close is checked too. Standard output stays
  // open for later calls.
  if (fd != 1 && ::close(fd) != 0) throw failure("cannot write", name);
}

}  // namespace study
